// Twips and pixels at a screen's DPI: the one conversion every backend uses.
#pragma once

#include "Design.hpp"

namespace forms {

struct PixelBox {
    int left, top, width, height;
};

class Scale {
public:
    // 1440 twips to the inch: 15 twips to the pixel at 96 DPI, 10 at 144 DPI. A DPI that a screen
    // cannot tell (0 or less) counts as 96.
    explicit Scale(double dotsPerInch) : dpi_(dotsPerInch > 0 ? dotsPerInch : 96.0) {}

    int pixels(Twips twips) const;
    Twips twips(int pixels) const;
    // Edges are converted, not sizes, so that neighbouring boxes meet without gaps.
    PixelBox box(Twips left, Twips top, Twips width, Twips height) const;
    // A font's character height in pixels for a point size, fractional as in 8.25.
    int fontPixels(float points) const;

private:
    double dpi_;
};

} // namespace forms
