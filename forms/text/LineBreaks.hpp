// Where the program's text breaks its lines: CR LF, a lone CR and a lone LF each end one line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace forms {

constexpr bool isLineBreak(char16_t unit) { return unit == u'\r' || unit == u'\n'; }

// The LF of a CR LF pair: the CR before it already broke the line, so it breaks nothing more.
// `Units` is a string view or a text::Text: anything read by index with a size.
template <class Units> constexpr bool isHiddenLf(const Units& text, std::size_t i) {
    return text[i] == u'\n' && i > 0 && text[i - 1] == u'\r';
}

// How many units the line break that begins at `i` takes: 2 for a CR LF, else 1.
template <class Units> constexpr std::size_t lineBreakLength(const Units& text, std::size_t i) {
    return text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n' ? 2 : 1;
}

// Where the line break in front of a line begins, for a line that begins at `lineStart` > 0.
template <class Units> constexpr std::size_t lineBreakBefore(const Units& text, std::size_t lineStart) {
    return isHiddenLf(text, lineStart - 1) ? lineStart - 2 : lineStart - 1;
}

// The text as a platform's clipboard takes it: each line break (CR LF, a lone CR, a lone LF) written as
// that platform writes one, `lineBreak` (CR LF on Windows, LF on Linux). The program's own text keeps its
// breaks as they are; only what leaves it for other programs follows the platform.
inline std::u16string withLineBreaks(std::u16string_view text, std::u16string_view lineBreak) {
    std::u16string written;
    written.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!isLineBreak(text[i])) {
            written += text[i];
            continue;
        }
        written += lineBreak;
        i += lineBreakLength(text, i) - 1;
    }
    return written;
}

} // namespace forms
