// Twips, points and pixels at a screen's DPI.
#include "Scale.hpp"

#include <cmath>

namespace forms {
namespace {

constexpr double twipsPerInch = 1440;
constexpr double pointsPerInch = 72;

} // namespace

int Scale::pixels(Twips twips) const { return static_cast<int>(std::lround(twips * dpi_ / twipsPerInch)); }

// The fraction is cut off: at 168 DPI a pixel is 8.57 twips and gives 8, which pixels() turns back
// into 1.
Twips Scale::twips(int pixels) const { return static_cast<Twips>(pixels * twipsPerInch / dpi_); }

PixelBox Scale::box(Twips left, Twips top, Twips width, Twips height) const {
    // At 96 DPI, left 8 and width 8 put both edges at pixel 1: the box is 0 wide, though 8 alone
    // rounds to 1.
    const int x = pixels(left), y = pixels(top);
    return {x, y, pixels(left + width) - x, pixels(top + height) - y};
}

int Scale::fontPixels(float points) const {
    return static_cast<int>(std::lround(points * dpi_ / pointsPerInch));
}

} // namespace forms
