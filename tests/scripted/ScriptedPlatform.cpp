// The scripted backend's state keeping.
#include "ScriptedPlatform.hpp"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace scripted {

ScriptedWindow::ScriptedWindow(ScriptedPlatform& platform, const forms::WindowDesign& design,
                               forms::WindowEvents& events)
    : platform_(platform), design_(design), events_(events) {
    // The outer size is the client size plus the frame. With any border but Sizable, a 3000 by
    // 2000 client area gives 3060 by 2375 twips.
    const bool framed = design.border == forms::BorderStyle::Sizable;
    outerWidth_ = design.clientWidth + (framed ? frameAcross : 60);
    outerHeight_ = design.clientHeight + (framed ? frameDown : 375);
    for (const forms::ControlDesign& control : design.controls)
        controls_.emplace(control.name, ControlState{control.width, control.height, control.text});
    // The platform keeps a bare pointer and owns nothing, so the destructor must take it out
    // again; the platform has to outlive its windows.
    platform_.windows_.push_back(this);
}

ScriptedWindow::~ScriptedWindow() { std::erase(platform_.windows_, this); }

// One keyPress per UTF-16 code unit, in order: "abc" raises three, and a character outside the BMP
// raises two.
void ScriptedWindow::type(std::u16string_view keys, std::string_view control) {
    for (char16_t key : keys)
        events_.keyPress(control, key);
}

// Both sizes are stored before the event goes out, so a handler that asks for them gets the new
// ones.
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

// Goes back to the size held just before the latest minimise() or maximise(), and raises resized()
// like any other change.
void ScriptedWindow::restore() { resizeOuter(restoredWidth_, restoredHeight_); }

const ScriptedWindow::ControlState& ScriptedWindow::state(std::string_view control) const {
    auto found = controls_.find(control);
    if (found == controls_.end()) throw std::out_of_range("no control " + std::string(control));
    return found->second;
}

// The cast is sound because this object is not const here; an unknown name throws as in state().
ScriptedWindow::ControlState& ScriptedWindow::mutableState(std::string_view control) {
    return const_cast<ControlState&>(std::as_const(*this).state(control));
}

void ScriptedWindow::show() {
    visible_ = true;
    ++timesShown_;
}

void ScriptedWindow::setControlWidth(std::string_view control, Twips width) {
    // Widths and heights of all windows share this one list, in call order; the entry is made even
    // if the name lookup then throws.
    platform_.sizesGiven_.push_back(width);
    mutableState(control).width = width;
}

void ScriptedWindow::setControlHeight(std::string_view control, Twips height) {
    platform_.sizesGiven_.push_back(height);
    mutableState(control).height = height;
}

void ScriptedWindow::setControlText(std::string_view control, std::u16string text) {
    mutableState(control).text = std::move(text);
}

ScriptedWindow* ScriptedPlatform::window(std::string_view name) const {
    auto found = std::find_if(windows_.begin(), windows_.end(),
                              [&](const ScriptedWindow* window) { return window->design().name == name; });
    // Of several windows with one name, the earliest created is found.
    return found == windows_.end() ? nullptr : *found;
}

std::unique_ptr<forms::NativeWindow> ScriptedPlatform::createWindow(const forms::WindowDesign& design,
                                                                    forms::WindowEvents& events) {
    return std::make_unique<ScriptedWindow>(*this, design, events);
}

} // namespace scripted
