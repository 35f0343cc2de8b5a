// The Linux program's Qt application: the edge where an exception that an event's handler let through
// stops. Qt's event loop cannot be unwound, so the loop ends instead, keeping the exception, and the
// platform's runLoop throws it on into the forms core, which ends the program with a message and exit 1.
#pragma once

#include <QApplication>

#include <exception>

namespace forms::qt {

class GuardedApplication final : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override;

    // Throws what an event let through since the loop began, if anything did.
    void rethrowFault();

private:
    std::exception_ptr fault_;
};

} // namespace forms::qt
