// Exceptions that an event's handler lets through, caught at Qt's edge and handed to the forms core.
#include "GuardedApplication.hpp"

#include <stdexcept>
#include <utility>

namespace forms::qt {

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception&) {
        if (!fault_) fault_ = std::current_exception();
    } catch (...) {
        if (!fault_)
            fault_ = std::make_exception_ptr(std::runtime_error("an event ended in an unknown exception"));
    }
    // Nothing more of the program runs: the loop ends once this event is done.
    QCoreApplication::exit(1);
    return true;
}

void GuardedApplication::rethrowFault() {
    if (fault_) std::rethrow_exception(std::exchange(fault_, nullptr));
}

} // namespace forms::qt
