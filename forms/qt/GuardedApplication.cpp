// Exceptions that an event's handler lets through, caught at the backend's edge and handed to the forms core.
#include "GuardedApplication.hpp"

#include <stdexcept>
#include <utility>

namespace forms::qt {

void GuardedApplication::runLoop() {
    looping_ = true;
    exec();
    looping_ = false;
    if (fault_) std::rethrow_exception(std::exchange(fault_, nullptr));
}

bool GuardedApplication::runEvent(const std::function<void()>& event) {
    auto* guarded = dynamic_cast<GuardedApplication*>(QCoreApplication::instance());
    if (!guarded || !guarded->looping_) {
        event();
        return true;
    }
    if (guarded->fault_) return false; // the program is ending: nothing more of it runs
    try {
        event();
        return true;
    } catch (...) {
        guarded->keep(std::current_exception());
        return false;
    }
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        keep(std::current_exception());
        return true;
    }
}

void GuardedApplication::keep(std::exception_ptr fault) {
    if (!fault_) {
        try {
            std::rethrow_exception(fault);
        } catch (const std::exception&) {
            fault_ = fault;
        } catch (...) {
            fault_ = std::make_exception_ptr(std::runtime_error("an event ended in an unknown exception"));
        }
    }
    // Nothing more of the program runs: the loop ends once this event is done.
    QCoreApplication::exit(1);
}

} // namespace forms::qt
