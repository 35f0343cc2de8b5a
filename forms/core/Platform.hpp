// The small interface a windowing backend implements: native windows built from designs, and an event loop.
#pragma once

#include "Design.hpp"
#include "text/Text.hpp"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace forms {

struct ControlSize {
    Twips width, height;
};

// What a native window reports to the forms core, always from inside an event that came through the core's
// edge (EventEdge below), so the window is still there after every call. Once its window is unloaded, and
// while the native window is being destroyed, these raise nothing.
class WindowEvents {
public:
    virtual void resized() = 0;                                    // every change of the outer size
    virtual void keyPress(std::size_t control, char16_t code) = 0; // before the control sees the key
    virtual void click(std::string_view item) = 0;                 // a menu item or a push button
    virtual void closeRequested() = 0; // the title bar's close, the control menu's Close

protected:
    ~WindowEvents() = default;
};

// One native window with its controls, built hidden from its design. Destroying it closes the window.
// Sizes are twips at the screen's real DPI. A control is known by its place in the design's controls, and
// is built with its designed size and text; the core keeps what it assigns after that, and tells the
// window only of each change.
class NativeWindow {
public:
    virtual ~NativeWindow() = default;

    // Shows the window; the first time centred on the screen, later it only comes to the front.
    virtual void show() = 0;

    // The whole window with its frame, title bar and menu bar.
    virtual Twips outerWidth() const = 0;
    virtual Twips outerHeight() const = 0;

    // Places the control at its designed left and top with this size, never negative; returns the size it
    // took, which the screen's pixels may have rounded.
    virtual ControlSize setControlSize(std::size_t control, Twips width, Twips height) = 0;

    // The text of any control but a text box: a label's or button's caption. The core keeps it where it
    // is, for as long as the window lives, changed only by another call of this, so that the window may
    // show it from there.
    virtual void setControlCaption(std::size_t control, const std::u16string& caption) = 0;

    // A text box's text, handed over as it can be long. The box keeps it and shows it from there, and
    // returns it: exactly what was assigned, a lone CR included, valid until the next assignment. A text
    // that shares the buffer of the one the box holds tells how it changed without being read
    // (text/Text.hpp); any other is compared. Assigning leaves the caret at the end, in view.
    virtual const text::Text& setTextBoxText(std::size_t textBox, text::Text text) = 0;
};

// The edge where a platform's events enter the program, and the forms core's promise to every backend.
//
// A backend hands each native event that may reach the core (a window message, a Qt event, a page's listener
// call, a scripted user's step) to Platform::handleEvent whole: its own code before and after the core's
// events included, and any nested loop it runs inside the event (a context menu's). In return:
// - Lifetime. No window is destroyed inside it. A window that a handler unloads is destroyed once the
//   outermost native event returns, after the last of the backend's code for it, on its way back to the
//   platform; so a backend never asks whether its window is still there. Where that left no window loaded,
//   the program then ends with quit(), after the destruction.
// - Errors. Nothing is thrown out of it, into the platform's frames. An error that the event lets through
//   is kept, nothing more of the program runs, and once the outermost event returns every window goes,
//   reportFailure() tells it, and quit() ends the loop (the program's exit code is then 1).
class EventEdge {
public:
    virtual void handle(const std::function<void()>& nativeEvent) noexcept = 0;

protected:
    ~EventEdge() = default;
};

class Platform {
public:
    virtual ~Platform() = default;

    // The forms core connects its edge as it is made and disconnects it (null) as it goes. A platform that
    // wraps another passes it on.
    virtual void connect(EventEdge* edge) { edge_ = edge; }
    // Runs one native event through the core's edge; without a core connected, as it is.
    void handleEvent(const std::function<void()>& nativeEvent) const {
        if (edge_)
            edge_->handle(nativeEvent);
        else
            nativeEvent();
    }

    // Gets what every window needs ready (pictures, window classes) before the first window is built;
    // throws std::runtime_error naming what could not be prepared. Done in a step of its own, after the
    // platform exists, so that the platform itself can tell the user when it fails.
    virtual void prepare() = 0;

    // Builds the window hidden; throws std::runtime_error naming what could not be built.
    virtual std::unique_ptr<NativeWindow> createWindow(const WindowDesign& design, WindowEvents& events) = 0;

    // Tells the user what went wrong (mostly what could not be prepared or built), and whether the program
    // stops because of it.
    virtual void reportFailure(const char* what, bool programEnds) = 0;

    // Runs the event loop until quit() is called and returns true; an error of the loop's own is thrown. A
    // platform whose loop cannot block (a page's returns to the browser between events) returns false at
    // once instead; its events still come through the edge.
    virtual bool runLoop() = 0;
    virtual void quit() = 0;

private:
    EventEdge* edge_ = nullptr;
};

} // namespace forms
