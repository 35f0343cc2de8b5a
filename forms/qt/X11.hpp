// What X11 window managers need beyond Qt's window flags; on other platforms these do nothing.
#pragma once

class QWidget;

namespace forms::qt {

// Keeps the window out of the taskbar (EWMH _NET_WM_STATE_SKIP_TASKBAR). Qt has no flag for it, and
// taskbars list a parentless tool window. Call before the window is first shown.
void skipTaskbar(QWidget& window);

} // namespace forms::qt
