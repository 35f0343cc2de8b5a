// How a whole-text assignment changed the text: grown at its end, cut at its end, or replaced, so that a
// view can pay for what changed alone.
#pragma once

#include "text/Text.hpp"

#include <algorithm>
#include <string_view>

namespace forms {

// Texts keep their units in blocks of one size, so two texts' runs end at the same places.
inline bool isPrefix(const text::Text& prefix, const text::Text& text) {
    if (prefix.size() > text.size()) return false;
    for (std::size_t p = 0; p < prefix.size();) {
        const std::u16string_view piece = prefix.run(p);
        if (!std::equal(piece.begin(), piece.end(), text.run(p).begin())) return false;
        p += piece.size();
    }
    return true;
}

enum class TextChange {
    Grown,    // the old text is a prefix of the new one (an equal text included)
    Cut,      // the new text is a prefix of the old one
    Replaced, // anything else
};

// A text built from the one held (a key's) shares its buffer and says so without being read; any other is
// compared.
inline TextChange textChange(const text::Text& before, const text::Text& after) {
    if (const auto shared = sharedChange(before, after))
        return *shared >= 0 ? TextChange::Grown : TextChange::Cut;
    if (isPrefix(before, after)) return TextChange::Grown;
    if (isPrefix(after, before)) return TextChange::Cut;
    return TextChange::Replaced;
}

} // namespace forms
