// What a screen reader is told of a window's design.
#include "ScreenReader.hpp"

#include <utility>

namespace forms {

std::u16string_view pictureDescription(const Picture* picture) {
    return picture ? std::u16string_view(picture->description) : std::u16string_view();
}

// A picture control without a picture counts too, as its description comes back empty.
bool isDecoration(const ControlDesign& control) {
    return control.kind == ControlKind::Line ||
           (control.kind == ControlKind::Picture && pictureDescription(control.picture).empty());
}

// The pointers lead into the design's own controls, so the result is good only while those stay in
// place.
std::vector<const ControlDesign*> readingOrder(const WindowDesign& design) {
    std::vector<const ControlDesign*> order;
    for (const ControlDesign& control : design.controls)
        if (!isDecoration(control) && control.kind != ControlKind::Picture) order.push_back(&control);
    // Sorted before the pictures are added, so that their tab indexes play no part and they stay
    // last.
    sortByTabIndex(order);
    for (const ControlDesign& control : design.controls)
        if (!isDecoration(control) && control.kind == ControlKind::Picture) order.push_back(&control);
    return order;
}

} // namespace forms
