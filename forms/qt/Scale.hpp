// Twips and the screen's logical pixels: the one place where the backend converts between them.
#pragma once

#include "forms/Design.hpp"

#include <QRect>

class QScreen;

namespace forms::qt {

class Scale {
public:
    // At the screen's logical DPI: 15 twips to the pixel at 96 DPI, 10 at 144 DPI.
    static Scale of(const QScreen* screen);

    int pixels(Twips twips) const;
    QRect pixels(Twips left, Twips top, Twips width, Twips height) const;
    Twips twips(int pixels) const;
    double twipsPerPixel() const { return twipsPerPixel_; }

private:
    explicit Scale(double twipsPerPixel) : twipsPerPixel_(twipsPerPixel) {}
    double twipsPerPixel_;
};

} // namespace forms::qt
