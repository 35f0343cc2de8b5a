// The two units of the program's sizes: twips, in which windows are designed, and pixels, in which they are
// drawn (forms/core/Scale.hpp converts between them at a screen's DPI).
#pragma once

#include <cstdint>

namespace forms {

// 1440 twips to the inch: 15 to the pixel at 96 DPI.
using Twips = float;

// A length or place on the screen. One line can be millions of pixels wide.
using Pixels = std::int64_t;

} // namespace forms
