// What a screen reader is told of a window's design, the same by every backend: the words for a picture,
// the text area's name, which controls are decoration, and the order they are read in.
#pragma once

#include "Design.hpp"

#include <string_view>
#include <vector>

namespace forms {

// A text box's name: a text box has no label beside it to take one from.
inline constexpr std::u16string_view textBoxName = u"Text";

// What a picture shows, in words, as the program describes it; empty for none and for decoration.
std::u16string_view pictureDescription(const Picture* picture);

// Whether a screen reader passes a control by: a line, or a picture with nothing to tell.
bool isDecoration(const ControlDesign& control);

// The controls a screen reader reads, in its order: labels, text boxes and buttons in tab order (a label
// once, by its tab index, although it never takes the focus), then the pictures as the design lists them.
std::vector<const ControlDesign*> readingOrder(const WindowDesign& design);

} // namespace forms
