// Twips to the screen's logical pixels and back.
#include "Scale.hpp"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace forms::qt {

Scale Scale::of(const QScreen* screen) {
    if (!screen) screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
    return Scale(1440.0 / (dpi > 0 ? dpi : 96.0));
}

int Scale::pixels(Twips twips) const { return static_cast<int>(std::lround(twips / twipsPerPixel_)); }

// Edges are converted, not sizes, so that neighbouring controls meet without gaps.
QRect Scale::pixels(Twips left, Twips top, Twips width, Twips height) const {
    const int x = pixels(left), y = pixels(top);
    return QRect(x, y, pixels(left + width) - x, pixels(top + height) - y);
}

Twips Scale::twips(int pixels) const { return static_cast<Twips>(pixels * twipsPerPixel_); }

} // namespace forms::qt
