// The long texts that the testbeds feed to Text1: what typing makes, in lines or as one line.
#pragma once

#include <cstddef>
#include <string>

namespace testbed {

// LENGTH characters of "gromf! " over and over; in lines, Enter (CR LF) after each 80 characters, after
// which the cycle starts again, as it does for a user who presses Enter.
inline std::u16string typedText(std::size_t length, bool inLines) {
    constexpr std::size_t lineLength = 80;
    std::u16string text;
    text.reserve(length);
    std::size_t column = 0;
    while (text.size() < length) {
        if (inLines && column == lineLength && text.size() + 2 <= length) {
            text += u"\r\n";
            column = 0;
            continue;
        }
        text += u"gromf! "[column % 7];
        ++column;
    }
    return text;
}

} // namespace testbed
