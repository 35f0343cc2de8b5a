// Qt's events, each delivered through the forms core's edge.
#include "GuardedApplication.hpp"

#include "forms/core/Platform.hpp"

namespace forms::qt {

// Nested deliveries (an event sent from inside another, a context menu's own loop) are inside the outermost
// one: the core settles what they did once that is over. The edge here is also the last net for an error of
// the backend's own that got through Qt's frames; the event then counts as handled.
bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    if (!platform_) return QApplication::notify(receiver, event);
    bool handled = true;
    platform_->handleEvent([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

} // namespace forms::qt
