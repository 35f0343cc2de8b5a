// The scale at a Qt screen's logical DPI.
#include "Scale.hpp"

#include <QGuiApplication>
#include <QScreen>

namespace forms::qt {

Scale scaleOf(const QScreen* screen) {
    if (!screen) screen = QGuiApplication::primaryScreen();
    return Scale(screen ? screen->logicalDotsPerInch() : 0);
}

} // namespace forms::qt
