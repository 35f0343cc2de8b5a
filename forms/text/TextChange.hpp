// How a whole-text assignment changed the text: grown at its end, cut at its end, or replaced, so that a
// view can pay for what changed alone.
#pragma once

#include "text/Text.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace forms {

// Asked of the whole text when the texts share no buffer. WebAssembly's memcmp goes byte by byte, and took
// a third of a key's time at 1 000 000 characters; a run of words compared with no early exit inside it is
// one the compiler can turn into vector instructions.
inline bool isPrefix(std::u16string_view prefix, std::u16string_view text) {
    if (prefix.size() > text.size()) return false;
    const char16_t *a = prefix.data(), *b = text.data();
    constexpr std::size_t run = 64; // units
    std::size_t i = 0;
    for (; i + run <= prefix.size(); i += run) {
        std::uint64_t differs = 0;
        for (std::size_t j = i; j < i + run; j += 4) {
            std::uint64_t x, y;
            std::memcpy(&x, a + j, sizeof x);
            std::memcpy(&y, b + j, sizeof y);
            differs |= x ^ y;
        }
        if (differs) return false;
    }
    return std::equal(a + i, a + prefix.size(), b + i);
}

// Texts keep their units in blocks of one size, so two texts' runs end at the same places.
inline bool isPrefix(const text::Text& prefix, const text::Text& text) {
    if (prefix.size() > text.size()) return false;
    for (std::size_t p = 0; p < prefix.size();) {
        const std::u16string_view piece = prefix.run(p);
        if (!isPrefix(piece, text.run(p))) return false;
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
