// The browser platform: the program's windows as elements of a page that is a small desktop, with a task
// bar; the browser's own event loop, to which the program returns between events.
#pragma once

#include "Dom.hpp"
#include "forms/core/Identity.hpp"
#include "forms/core/Platform.hpp"

#include <vector>

namespace forms::web {

class WebWindow;

class WebPlatform final : public Platform {
public:
    // Needs the page's desktop and task bar (#desktop, #taskbar); throws std::runtime_error without them.
    // The program's identity outlives the platform.
    explicit WebPlatform(const Identity& program);

    void prepare() override;
    std::unique_ptr<NativeWindow> createWindow(const WindowDesign& design, WindowEvents& events) override;
    // A message window on the desktop; where the program ends, the page says so and offers a new start.
    void reportFailure(const char* what, bool programEnds) override;
    // The page's loop is the browser's: nothing blocks, and the program returns to the browser between
    // events, each of which comes through the core's edge.
    bool runLoop() override;
    // The page says that the program has ended and offers to start it again.
    void quit() override;

    // For the windows.
    val desktop() const { return desktop_; }
    // The part of the desktop that the user sees, in its own coordinates: all of it, less what a browser
    // bar or an on-screen keyboard covers of the visual viewport.
    Rect visibleArea() const;
    val taskbar() const { return taskbar_; }
    // Brings the window to the front and makes it the active one.
    void activate(WebWindow& window);
    // The window can no longer be active (minimised, or going): the frontmost one shown takes its place.
    void deactivate(WebWindow& window);
    void forget(WebWindow& window);

private:
    void showEnded(const std::u16string& why);
    void desktopResized();

    const Identity& program_;
    val desktop_, taskbar_;
    std::vector<WebWindow*> windows_; // from the rearmost to the frontmost
    WebWindow* active_ = nullptr;
    Listeners listeners_;
};

} // namespace forms::web
