// The taskbar hint for X11, set on the native window before it is mapped (Qt keeps states it finds there),
// and the window manager's word on a window's frame.
#include "X11.hpp"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>

namespace forms::qt {
namespace {

xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    xcb_atom_t found = XCB_ATOM_NONE;
    if (reply) found = reply->atom;
    std::free(reply);
    return found;
}

// The display's connection; null off X11, and under the offscreen platform, which answers for X11 too
// without a connection of its own.
xcb_connection_t* connection() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// Seen before Qt handles the event: the call is queued, so that Qt has taken the new frame in by then.
class FrameWatch final : public QAbstractNativeEventFilter {
public:
    explicit FrameWatch(xcb_atom_t extents) : extents_(extents) {}

    void add(xcb_window_t window, QWidget& widget, std::function<void()> changed) {
        watched_.insert_or_assign(window, Watched{&widget, std::move(changed)});
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
        const auto* property = static_cast<const xcb_property_notify_event_t*>(message);
        if (property->atom != extents_) return false;
        auto found = watched_.find(property->window);
        if (found == watched_.end()) return false;
        if (!found->second.widget) {
            watched_.erase(found);
            return false;
        }
        QMetaObject::invokeMethod(found->second.widget.data(), found->second.changed, Qt::QueuedConnection);
        return false;
    }

private:
    struct Watched {
        QPointer<QWidget> widget;
        std::function<void()> changed;
    };
    xcb_atom_t extents_;
    std::map<xcb_window_t, Watched> watched_;
};

} // namespace

void watchFrame(QWidget& window, std::function<void()> changed) {
    xcb_connection_t* x11 = connection();
    if (!x11) return;
    static FrameWatch watch(atom(x11, "_NET_FRAME_EXTENTS"));
    static const bool installed = (QCoreApplication::instance()->installNativeEventFilter(&watch), true);
    (void)installed;
    watch.add(static_cast<xcb_window_t>(window.winId()), window, std::move(changed));
}

void skipTaskbar(QWidget& window) {
    xcb_connection_t* x11 = connection();
    if (!x11) return;
    const xcb_atom_t state = atom(x11, "_NET_WM_STATE");
    const xcb_atom_t skip = atom(x11, "_NET_WM_STATE_SKIP_TASKBAR");
    if (state == XCB_ATOM_NONE || skip == XCB_ATOM_NONE) return;
    xcb_change_property(x11, XCB_PROP_MODE_APPEND, static_cast<xcb_window_t>(window.winId()), state,
                        XCB_ATOM_ATOM, 32, 1, &skip);
    xcb_flush(x11);
}

} // namespace forms::qt
