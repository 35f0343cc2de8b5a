// Unit conversion at the desktop's DPI.
#include "Scale.hpp"

#include <cmath>

namespace forms::win32 {

namespace {
// Converts lengths by way of inches, with dpi_ pixels to the inch.
constexpr float twipsPerInch = 1440.0f;
constexpr float pointsPerInch = 72.0f;
} // namespace

// Rounds to the nearest pixel: 100 twips at 96 DPI are 6.67, so 7.
int Scale::pixels(Twips twips) const { return static_cast<int>(std::lround(twips * dpi_ / twipsPerInch)); }

Twips Scale::twips(int pixels) const { return static_cast<Twips>(pixels) * twipsPerInch / dpi_; }

int Scale::fontHeight(float points) const {
    // 8.25 points at 96 DPI give -11.
    return -static_cast<int>(std::lround(points * dpi_ / pointsPerInch));
}

} // namespace forms::win32
