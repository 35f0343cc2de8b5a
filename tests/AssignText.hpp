// A text view's whole-text assignment as the text box's controller makes it: the texts compared once, then
// the change handed over with the new text.
#pragma once

#include "forms/text/TextView.hpp"

#include <string>
#include <utility>

inline void assignText(forms::TextView& view, text::Text text) {
    const forms::TextChange change = forms::textChange(view.text(), text);
    view.assign(std::move(text), change);
}
