// The scripted backend's state keeping.
#include "ScriptedPlatform.hpp"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace scripted {

ScriptedWindow::ScriptedWindow(ScriptedPlatform& platform, const forms::WindowDesign& design,
                               forms::WindowEvents& events)
    : platform_(platform), design_(design), events_(events) {
    const Failure& failure = platform.failure_;
    if (failure.at == Failure::At::Window && failure.window == design.name)
        throw std::runtime_error("cannot create the window " + design.name);
    const bool framed = design.border == forms::BorderStyle::Sizable;
    outerWidth_ = design.clientWidth + (framed ? frameAcross : 60);
    outerHeight_ = design.clientHeight + (framed ? frameDown : 375);
    // From here on the window exists, as a native one would: a failure must take it away again.
    platform_.windows_.push_back(this);
    for (const forms::ControlDesign& control : design.controls) {
        if (failure.at == Failure::At::Control && failure.window == design.name &&
            failure.control == control.name) {
            std::erase(platform_.windows_, this);
            throw std::runtime_error((control.kind == forms::ControlKind::Picture
                                          ? "cannot load the picture of "
                                          : "cannot create the control ") +
                                     design.name + "." + control.name);
        }
        controls_.push_back({control.width, control.height, control.text});
    }
}

ScriptedWindow::~ScriptedWindow() { std::erase(platform_.windows_, this); }

namespace {

// The key of a US keyboard that makes the code: Enter, Backspace, Tab and Escape by name, the other control
// codes as Ctrl with a key, any other unit as a key that types it.
forms::KeyEvent keyFor(char16_t code) {
    using Name = forms::KeyEvent::Name;
    switch (code) {
    case u'\r':
        return {.name = Name::Enter};
    case u'\n':
        return {.name = Name::Enter, .ctrl = true};
    case u'\b':
        return {.name = Name::Backspace};
    case 0x7f:
        return {.name = Name::Backspace, .ctrl = true};
    case u'\t':
        return {.name = Name::Tab};
    case 0x1b:
        return {.name = Name::Escape};
    default:
        break;
    }
    if (code >= 1 && code <= 26) {
        const char16_t letter = u'a' + code - 1;
        return {.text = {letter}, .letter = letter, .ctrl = true};
    }
    if (code < 0x20) // Ctrl+@ and Ctrl+\ to Ctrl+_, shifted where a US keyboard shifts them
        return {.text = {char16_t(code + 0x40)}, .shift = code == 0 || code >= 0x1e, .ctrl = true};
    return {.text = {code}};
}

} // namespace

void ScriptedWindow::type(std::u16string_view keys, std::string_view control) {
    for (char16_t code : keys)
        press(keyFor(code), control);
}

void ScriptedWindow::press(const forms::KeyEvent& key, std::string_view control) {
    const std::size_t typedInto = index(control);
    for (char16_t code : forms::keyPressCodes(key))
        events_.keyPress(typedInto, code);
}

void ScriptedWindow::resizeOuter(Twips width, Twips height) {
    outerWidth_ = width;
    outerHeight_ = height;
    events_.resized();
}

void ScriptedWindow::minimise() {
    restoredWidth_ = outerWidth_;
    restoredHeight_ = outerHeight_;
    resizeOuter(minimisedWidth, minimisedHeight);
}

void ScriptedWindow::maximise(Twips screenWidth, Twips screenHeight) {
    restoredWidth_ = outerWidth_;
    restoredHeight_ = outerHeight_;
    resizeOuter(screenWidth, screenHeight);
}

void ScriptedWindow::restore() { resizeOuter(restoredWidth_, restoredHeight_); }

std::size_t ScriptedWindow::index(std::string_view control) const {
    const std::size_t found = forms::controlIndex(design_, control);
    if (found == forms::noControl) throw std::out_of_range("no control " + std::string(control));
    return found;
}

void ScriptedWindow::show() {
    visible_ = true;
    ++timesShown_;
}

forms::ControlSize ScriptedWindow::setControlSize(std::size_t control, Twips width, Twips height) {
    ControlState& changed = controls_.at(control);
    platform_.sizesGiven_.push_back(width);
    platform_.sizesGiven_.push_back(height);
    changed.width = width;
    changed.height = height;
    return {width, height};
}

void ScriptedWindow::setControlCaption(std::size_t control, const std::u16string& caption) {
    controls_.at(control).text = caption;
}

const std::u16string& ScriptedWindow::setTextBoxText(std::size_t textBox, std::u16string text) {
    return controls_.at(textBox).text = std::move(text);
}

ScriptedWindow* ScriptedPlatform::window(std::string_view name) const {
    auto found = std::find_if(windows_.begin(), windows_.end(),
                              [&](const ScriptedWindow* window) { return window->design().name == name; });
    return found == windows_.end() ? nullptr : *found;
}

void ScriptedPlatform::prepare() {
    if (failure_.at == Failure::At::Preparation)
        throw std::runtime_error("cannot prepare the scripted screen");
}

void ScriptedPlatform::reportFailure(const char* what, bool programEnds) {
    std::vector<std::string> open;
    for (const ScriptedWindow* window : windows_)
        open.push_back(window->design().name);
    reports_.push_back({what, programEnds, std::move(open), quitRequested_});
}

bool ScriptedPlatform::runLoop(forms::LoopFailures&) {
    loopRan_ = true;
    if (failure_.at == Failure::At::Loop) throw std::runtime_error("the scripted event loop broke down");
    if (user_) user_(*this);
    return true;
}

std::unique_ptr<forms::NativeWindow> ScriptedPlatform::createWindow(const forms::WindowDesign& design,
                                                                    forms::WindowEvents& events) {
    ++windowsAskedFor_;
    return std::make_unique<ScriptedWindow>(*this, design, events);
}

} // namespace scripted
