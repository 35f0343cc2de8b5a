// The Linux program's Qt application: the edge where an exception that an event's handler lets through
// stops. Qt's event loop cannot be unwound (most of Qt is built without exceptions), so the program's
// events run through runEvent, at the backend's own edge; the loop then ends, keeping the exception, and
// runLoop throws it on into the forms core, which ends the program with a message and exit 1.
#pragma once

#include <QApplication>

#include <exception>
#include <functional>

namespace forms::qt {

class GuardedApplication final : public QApplication {
public:
    using QApplication::QApplication;

    // Runs Qt's event loop; throws what an event let through while it ran.
    void runLoop();

    // Runs one of the program's events, from one of Qt's events. While the loop runs, an exception it lets
    // through is kept and ends the loop, and false says that nothing more of the program may run; outside
    // the loop (the program's start), or in another application, the exception goes on as it came.
    static bool runEvent(const std::function<void()>& event);

    // The last net, for what got past runEvent.
    bool notify(QObject* receiver, QEvent* event) override;

private:
    void keep(std::exception_ptr fault);

    std::exception_ptr fault_;
    bool looping_ = false;
};

} // namespace forms::qt
