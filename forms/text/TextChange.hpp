// How a whole-text assignment changed the text: grown at its end, cut at its end, or replaced, so that a
// view can pay for what changed alone.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace forms {

// Asked of the whole text on every key. WebAssembly's memcmp goes byte by byte, and took a third of a key's
// time at 1 000 000 characters; a run of words compared with no early exit inside it is one the compiler
// can turn into vector instructions.
inline bool isPrefix(const std::u16string& prefix, const std::u16string& text) {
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

enum class TextChange {
    Grown,    // the old text is a prefix of the new one (an equal text included)
    Cut,      // the new text is a prefix of the old one
    Replaced, // anything else
};

inline TextChange textChange(const std::u16string& before, const std::u16string& after) {
    if (isPrefix(before, after)) return TextChange::Grown;
    if (isPrefix(after, before)) return TextChange::Cut;
    return TextChange::Replaced;
}

} // namespace forms
