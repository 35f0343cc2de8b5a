// What X11 window managers need beyond Qt's window flags; on other platforms these do nothing.
#pragma once

#include <functional>

class QWidget;

namespace forms::qt {

// Keeps the window out of the taskbar (EWMH _NET_WM_STATE_SKIP_TASKBAR). Qt has no flag for it, and
// taskbars list a parentless tool window. Call before the window is first shown.
void skipTaskbar(QWidget& window);

// Calls `changed` from the event loop whenever the window manager tells a new size of the window's frame
// (EWMH _NET_FRAME_EXTENTS): its outer size changes then with no resize of the window itself, as when
// openbox drops the borders of a maximised window. Only while the window lives; call once it is shown.
void watchFrame(QWidget& window, std::function<void()> changed);

} // namespace forms::qt
