// A font for the text view's tests: 10 pixels a character but for a few wider and narrower ones, kerned
// pairs when asked for, and a count of the units it was asked to measure.
#pragma once

#include "forms/text/TextView.hpp"

#include <cstddef>
#include <string_view>

class TestMeasurer final : public forms::TextMeasurer {
public:
    explicit TestMeasurer(bool kerning = false) : kerning_(kerning) {}

    static constexpr char32_t grin = 0x1F600; // a character outside the BMP: a surrogate pair

    static forms::Pixels advance(char32_t c) {
        if (c == U'W' || c == U'm' || c == grin) return 20;
        if (c == U'i') return 4;
        if (c >= 0xD800 && c <= 0xDFFF) return 12; // a surrogate without its other half
        return 10;
    }
    // Every kerned pair stays wider than nothing, so that edges grow from left to right.
    static forms::Pixels kern(char32_t before, char32_t c) {
        if (before == U'f' && c == U'!') return -3;
        if (before == U'W' && c == U'a') return -4;
        if (before == U'r' && c == U'o') return -2;
        if (before == U' ' && c == U'g') return -1;
        if (before == grin && c == U'x') return -5;
        return 0;
    }

    forms::Pixels width(std::u16string_view run, char32_t before) override {
        unitsMeasured += run.size();
        ++calls;
        forms::Pixels width = 0;
        for (std::size_t i = 0; i < run.size(); ++i) {
            char32_t c = run[i];
            if (c >= 0xD800 && c <= 0xDBFF && i + 1 < run.size() && run[i + 1] >= 0xDC00 &&
                run[i + 1] <= 0xDFFF)
                c = 0x10000 + ((c - 0xD800) << 10) + (run[++i] - 0xDC00);
            width += advance(c) + (kerning_ ? kern(before, c) : 0);
            before = c;
        }
        return width;
    }

    std::size_t unitsMeasured = 0;
    std::size_t calls = 0;

private:
    bool kerning_;
};
