// The Linux program's Qt application: where Qt's events enter the program. Every delivery is held as one
// event at the forms core's edge (forms/core/Platform.hpp), so that a window the program unloads in it is
// destroyed only once Qt's delivery is over. The windows hand their own calls into the core to the edge as
// well, where an exception stops before it reaches Qt's frames: Qt's event loop cannot be unwound, most of
// Qt being built without exceptions.
#pragma once

#include <QApplication>

namespace forms {
class Platform;
}

namespace forms::qt {

class GuardedApplication final : public QApplication {
public:
    using QApplication::QApplication;

    // The platform whose edge Qt's events go through from now on; null when it goes.
    void setPlatform(const Platform* platform) { platform_ = platform; }

    bool notify(QObject* receiver, QEvent* event) override;

private:
    const Platform* platform_ = nullptr;
};

} // namespace forms::qt
