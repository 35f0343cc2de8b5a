// The scripted backend's state keeping.
#include "ScriptedPlatform.hpp"

#include "forms/core/Conventions.hpp"
#include "forms/core/Design.hpp"
#include "forms/core/Frame.hpp"
#include "forms/core/Scale.hpp"
#include "forms/text/LineBreaks.hpp"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace scripted {
namespace {

// The scripted screen is a 96 DPI one.
const forms::Scale screen(96);

// Whether the key is the caption's access key: compared in lower case, as Windows compares them.
bool isAccessKey(const forms::KeyEvent& key, std::u16string_view caption) {
    return key.text.size() == 1 && forms::readCaption(caption).accessKey() == forms::asciiLower(key.text[0]);
}

} // namespace

// A text box's own half: the text view with its controller, measured in a font of 8 pixels a character,
// copying to the platform's clipboard.
class ScriptedTextBox final : private forms::TextBoxHost, private forms::TextMeasurer {
public:
    explicit ScriptedTextBox(ScriptedPlatform& platform) : platform_(platform), controller_(*this, *this) {
        controller_.remeasure({.lineHeight = 16, .averageCharWidth = 8, .caretWidth = 1});
    }
    forms::TextBoxController& controller() { return controller_; }

private:
    forms::Pixels width(std::u16string_view run, char32_t) override { return 8 * forms::Pixels(run.size()); }
    void textChanged() override {}
    void invalidate(const forms::ViewRect&) override {}
    void updateBar(forms::Bar, const forms::ScrollBarState&) override {}
    void caretMoved(const forms::ViewRect&) override {}
    void selectionChanged(bool) override {}
    void setAutoscroll(bool) override {}
    void showContextMenu(forms::ViewPoint) override {}
    void toClipboard(std::u16string_view selected) override {
        platform_.clipboard_ = forms::withLineBreaks(selected, platform_.conventions_.clipboardLineBreak);
    }

    ScriptedPlatform& platform_;
    forms::TextBoxController controller_;
};

ScriptedWindow::ScriptedWindow(ScriptedPlatform& platform, const forms::WindowDesign& design,
                               forms::WindowEvents& events)
    : platform_(platform), design_(design), events_(events), focus_(forms::firstFocus(design)) {
    const Failure& failure = platform.failure_;
    if (failure.at == Failure::At::Window && failure.window == design.name)
        throw std::runtime_error("cannot create the window " + design.name);
    const forms::DrawnFrame frame = forms::drawnFrame(design);
    outerWidth_ = design.clientWidth + screen.twips(frame.across());
    outerHeight_ = design.clientHeight + screen.twips(frame.down());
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
        boxes_.push_back(control.kind == forms::ControlKind::TextBox
                             ? std::make_unique<ScriptedTextBox>(platform_)
                             : nullptr);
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

// The control of that name, or the first text box where no name is given.
std::size_t ScriptedWindow::textBoxNamed(std::string_view control) const {
    for (std::size_t at = 0; control.empty() && at < design_.controls.size(); ++at)
        if (design_.controls[at].kind == forms::ControlKind::TextBox) return at;
    return index(control);
}

void ScriptedWindow::type(std::u16string_view keys, std::string_view control) {
    const std::size_t typedInto = textBoxNamed(control);
    platform_.handleEvent([&] {
        for (char16_t code : keys)
            pressKey(keyFor(code), typedInto);
    });
}

void ScriptedWindow::press(const forms::KeyEvent& key, std::string_view control) {
    const std::size_t typedInto = textBoxNamed(control);
    platform_.handleEvent([&] { pressKey(key, typedInto); });
}

void ScriptedWindow::pressKey(const forms::KeyEvent& key, std::size_t control) {
    for (char16_t code : forms::keyPressCodes(key))
        events_.keyPress(control, code);
}

// As a Windows window takes a key: an open menu or the chosen menu bar first; then F10 chooses the menu bar,
// Alt with a title's access key opens its menu and Alt with a button's presses it; anything else goes to the
// control with the focus, where Enter and Space press a button.
void ScriptedWindow::key(const forms::KeyEvent& key, std::optional<forms::BoxKey> boxKey) {
    platform_.handleEvent([&] {
        if (menuKey(key, boxKey) || focus_ == forms::noControl) return;
        if (key.alt && !key.ctrl) {
            for (const forms::ControlDesign& control : design_.controls)
                if (control.kind == forms::ControlKind::CommandButton && isAccessKey(key, control.text))
                    return events_.click(control.name);
        }
        const forms::ControlDesign& focused = design_.controls[focus_];
        if (focused.kind == forms::ControlKind::TextBox) return typeInto(focus_, key, boxKey);
        if (key.name == forms::KeyEvent::Name::Tab && !key.ctrl && !key.alt)
            return void(focus_ = forms::nextFocus(design_, focus_, key.shift));
        const bool presses =
            key.name == forms::KeyEvent::Name::Enter || (key.text == u" " && !key.ctrl && !key.alt);
        if (focused.kind == forms::ControlKind::CommandButton && presses) events_.click(focused.name);
    });
}

void ScriptedWindow::openMenu(std::string_view title) {
    for (const forms::MenuDesign& menu : design_.menu)
        if (menu.name == title) return platform_.handleEvent([&] { menuOpened(&menu); });
    throw std::out_of_range("no menu " + std::string(title));
}

// The codes go to the program first; a copying key copies before them, and Ctrl+A's select-all, where the
// platform has one, and the box's own key follow them, on a window that is still there whatever the codes'
// handlers did.
void ScriptedWindow::typeInto(std::size_t control, const forms::KeyEvent& key,
                              std::optional<forms::BoxKey> boxKey) {
    forms::TextBoxController& box = boxes_[control]->controller();
    const std::u16string codes = forms::keyPressCodes(key);
    if (forms::copiesFirst(codes)) box.copy();
    for (char16_t code : codes)
        events_.keyPress(control, code);
    if (forms::selectsAllAfter(key, codes, platform_.conventions_)) box.selectAll();
    const forms::Modifiers modifiers{.shift = key.shift, .control = key.ctrl, .alt = key.alt};
    if (boxKey && box.takes(*boxKey, modifiers)) box.key(*boxKey, modifiers);
}

void ScriptedWindow::clickMenu(std::string_view item) {
    platform_.handleEvent([&] { events_.click(item); });
}

void ScriptedWindow::clickButton(std::string_view button) {
    platform_.handleEvent([&] { events_.click(button); });
}

void ScriptedWindow::close() {
    platform_.handleEvent([&] { events_.closeRequested(); });
}

// The title's Click comes as its menu opens, as on every backend; the menu opens on its first item.
void ScriptedWindow::menuOpened(const forms::MenuDesign* title) {
    menuBarChosen_ = false;
    openMenu_ = title;
    highlighted_ = 0;
    if (title) events_.click(title->name);
}

bool ScriptedWindow::menuKey(const forms::KeyEvent& key, std::optional<forms::BoxKey> boxKey) {
    auto byAccessKey = [&](const std::vector<forms::MenuDesign>& menus) -> const forms::MenuDesign* {
        for (const forms::MenuDesign& menu : menus)
            if (isAccessKey(key, menu.caption)) return &menu;
        return nullptr;
    };
    using Name = forms::KeyEvent::Name;
    if (openMenu_) {
        const std::vector<forms::MenuDesign>& items = openMenu_->items;
        if (boxKey == forms::BoxKey::Down || boxKey == forms::BoxKey::Up) {
            const std::size_t step = boxKey == forms::BoxKey::Down ? 1 : items.size() - 1;
            do
                highlighted_ = (highlighted_ + step) % items.size();
            while (forms::isSeparator(items[highlighted_]));
            return true;
        }
        // Escape closes the menu and leaves its title chosen; an item, by Enter or its key, closes both.
        const forms::MenuDesign* chosen = key.name == Name::Enter ? &items[highlighted_] : byAccessKey(items);
        openMenu_ = nullptr;
        menuBarChosen_ = key.name == Name::Escape;
        if (chosen) events_.click(chosen->name);
        return true;
    }
    if (menuBarChosen_) {
        menuBarChosen_ = false;
        if (key.name == Name::Enter || boxKey == forms::BoxKey::Down)
            menuOpened(design_.menu.empty() ? nullptr : &design_.menu.front());
        else if (key.name != Name::Escape)
            menuOpened(byAccessKey(design_.menu));
        return true;
    }
    if (boxKey == forms::BoxKey::F10 && forms::f10ChoosesMenuBar(key.shift, key.ctrl, key.alt) &&
        !design_.menu.empty()) {
        menuBarChosen_ = true;
        return true;
    }
    if (!key.alt || key.ctrl) return false;
    const forms::MenuDesign* title = byAccessKey(design_.menu);
    if (!title) return false;
    menuOpened(title);
    return true;
}

void ScriptedWindow::resizeOuter(Twips width, Twips height) {
    platform_.handleEvent([&] {
        outerWidth_ = width;
        outerHeight_ = height;
        events_.resized();
    });
}

void ScriptedWindow::minimise() {
    restoredWidth_ = outerWidth_;
    restoredHeight_ = outerHeight_;
    resizeOuter(screen.twips(forms::minimisedWidth),
                screen.twips(forms::drawnFrame(design_).minimisedDown()));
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
    platform_.toFront(this);
}

forms::ControlSize ScriptedWindow::setControlSize(std::size_t control, Twips width, Twips height) {
    ControlState& changed = controls_.at(control);
    platform_.sizesGiven_.push_back(width);
    platform_.sizesGiven_.push_back(height);
    changed.width = width;
    changed.height = height;
    if (boxes_.at(control))
        boxes_[control]->controller().setViewport(screen.pixels(width), screen.pixels(height));
    return {width, height};
}

void ScriptedWindow::setControlCaption(std::size_t control, const std::u16string& caption) {
    controls_.at(control).text = caption;
}

// The box keeps the text; the control's state follows it by what changed, as a test reads it whole.
const text::Text& ScriptedWindow::setTextBoxText(std::size_t textBox, text::Text text) {
    forms::TextBoxController& box = boxes_.at(textBox)->controller();
    const forms::TextChange change = forms::textChange(box.view().text(), text);
    box.assign(std::move(text), change);
    const text::Text& kept = box.view().text();
    std::u16string& shown = controls_.at(textBox).text;
    if (change == forms::TextChange::Grown)
        shown += kept.substr(shown.size());
    else if (change == forms::TextChange::Cut)
        shown.resize(kept.size());
    else
        shown = kept.str();
    return kept;
}

ScriptedWindow* ScriptedPlatform::window(std::string_view name) const {
    auto found = std::find_if(windows_.begin(), windows_.end(),
                              [&](const ScriptedWindow* window) { return window->design().name == name; });
    return found == windows_.end() ? nullptr : *found;
}

void ScriptedPlatform::toFront(ScriptedWindow* window) {
    std::erase(windows_, window);
    windows_.push_back(window);
}

void ScriptedPlatform::activate(ScriptedWindow& window) { toFront(&window); }

ScriptedWindow* ScriptedPlatform::active() const {
    auto front = std::find_if(windows_.rbegin(), windows_.rend(),
                              [](const ScriptedWindow* window) { return window->visible(); });
    return front == windows_.rend() ? nullptr : *front;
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

bool ScriptedPlatform::runLoop() {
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
