// Twips, points and pixels at the desktop's real DPI: the backend's one place for unit conversion.
#pragma once

#include "forms/Design.hpp"

namespace forms::win32 {

class Scale {
public:
    explicit Scale(int dotsPerInch) : dpi_(dotsPerInch) {}

    int dpi() const { return dpi_; }

    // 1440 twips to the inch: 15 twips to the pixel at 96 DPI, 10 at 144 DPI.
    int pixels(Twips twips) const;
    Twips twips(int pixels) const;

    // A font's LOGFONT height for a point size (fractional, as in 8.25): negative, so that it is the
    // character height without the internal leading, as point sizes are meant.
    int fontHeight(float points) const;

private:
    int dpi_;
};

} // namespace forms::win32
