// The long texts that the testbeds feed to Text1: what typing makes, in lines or as one line, asked for
// on the testbed's command line.
#pragma once

#include "forms/core/Forms.hpp"
#include "ui/Program.hpp"

#include <cstddef>
#include <cstdlib>
#include <cstring>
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

// What --feed lines|line LENGTH on the command line asks for.
struct Feed {
    bool wanted = false;
    bool inLines = true;
    std::size_t length = 0;
};

inline Feed feedFrom(int argc, char* argv[]) {
    Feed feed;
    for (int i = 1; i + 2 < argc; ++i)
        if (std::strcmp(argv[i], "--feed") == 0) {
            feed.wanted = true;
            feed.inLines = std::strcmp(argv[i + 1], "line") != 0;
            feed.length = std::strtoul(argv[i + 2], nullptr, 10);
            break;
        }
    return feed;
}

// Fills the started program's Text1 through the program's own text assignment, as asked.
inline void feedText1(forms::Runtime& runtime, const Feed& feed) {
    if (feed.wanted)
        runtime.load(ui::startupWindow).control("Text1").setText(typedText(feed.length, feed.inLines));
}

} // namespace testbed
