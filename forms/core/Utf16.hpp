// What the program's texts are made of: UTF-16 units, where a surrogate pair is one character.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace forms {

constexpr bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
constexpr bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Whether a surrogate pair begins at `i`. `Units` is a string view or a text::Text: anything read by index
// with a size.
template <class Units> constexpr bool isPairAt(const Units& text, std::size_t i) {
    return i + 1 < text.size() && isHighSurrogate(text[i]) && isLowSurrogate(text[i + 1]);
}

// The units of the character that begins at `i`: 2 for a surrogate pair, else 1.
template <class Units> constexpr std::size_t unitsAt(const Units& text, std::size_t i) {
    return isPairAt(text, i) ? 2 : 1;
}

// The code point of a surrogate pair.
constexpr char32_t codePoint(char16_t high, char16_t low) {
    return 0x10000 + ((char32_t(high) - 0xD800) << 10) + (char32_t(low) - 0xDC00);
}

// The text in UTF-8, for what goes out as bytes: stderr, a message's words. A lone surrogate stays one
// three-byte unit, as it came.
inline std::string utf8(std::u16string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); i += unitsAt(text, i)) {
        const char32_t point = isPairAt(text, i) ? codePoint(text[i], text[i + 1]) : text[i];
        if (point < 0x80) {
            out += char(point);
            continue;
        }
        const int extra = point < 0x800 ? 1 : point < 0x10000 ? 2 : 3;
        out += char((0xF00 >> extra) | (point >> (6 * extra)));
        for (int shift = 6 * (extra - 1); shift >= 0; shift -= 6)
            out += char(0x80 | ((point >> shift) & 0x3F));
    }
    return out;
}

} // namespace forms
