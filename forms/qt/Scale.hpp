// The shared twips-and-pixels scale at a Qt screen's logical DPI, and its boxes as Qt rectangles.
#pragma once

#include "forms/core/Scale.hpp"

#include <QRect>

class QScreen;

namespace forms::qt {

// At the screen's logical DPI; the primary screen's where none is given.
Scale scaleOf(const QScreen* screen);

inline QRect rectOf(const PixelBox& box) { return QRect(box.left, box.top, box.width, box.height); }

} // namespace forms::qt
