// When a scroll bar is worth drawing again: only when its thumb would move, grow, shrink, come or go.
#include "forms/ScrollBar.hpp"

#include <gtest/gtest.h>

namespace {

using forms::ScrollBarState;

struct Change {
    const char* name;
    ScrollBarState shown, now;
    bool redraw;
};

class ScrollBarRedraw : public testing::TestWithParam<Change> {};

// A track of 400 pixels whose thumb is never shorter than 10.
TEST_P(ScrollBarRedraw, OnlyWhenTheThumbChangesByAPixel) {
    const Change& change = GetParam();
    EXPECT_EQ(forms::needsRedraw(change.shown, change.now, 400, 10), change.redraw);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScrollBarRedraw,
    testing::Values(Change{"oneMoreLineOfAHundredThousand", {100000, 50, 99950}, {100001, 50, 99951}, false},
                    Change{"aLineDownOfAHundredThousand", {100000, 50, 1000}, {100000, 50, 1001}, false},
                    Change{"enoughLinesDownToMoveAPixel", {100000, 50, 1000}, {100000, 50, 1300}, true},
                    Change{"aLineMoreOfAShortText", {60, 50, 10}, {61, 50, 11}, true},
                    Change{"aThumbThatShrinksAPixel", {500, 49, 0}, {510, 49, 0}, true},
                    Change{"aThumbThatShrinksLessThanAPixel", {500, 49, 0}, {501, 49, 0}, false},
                    Change{"theTextComesToNeedScrolling", {50, 50, 0}, {51, 50, 0}, true},
                    Change{"theTextNoLongerNeedsScrolling", {51, 50, 1}, {50, 50, 0}, true},
                    Change{"nothingToScrollEitherWay", {10, 50, 0}, {40, 50, 0}, false},
                    Change{"aWiderPageOfTheSameThumb", {1000000, 300, 5000}, {1000000, 301, 5000}, false}),
    [](const testing::TestParamInfo<Change>& info) { return info.param.name; });

TEST(ScrollBar, TheThumbRunsTheWholeTrackAndKeepsItsLeastLength) {
    const ScrollBarState bar{100000, 50, 0};
    EXPECT_EQ(forms::thumbOf(bar, 400, 10), (forms::Thumb{0, 10, true}));
    EXPECT_EQ(forms::thumbOf({100000, 50, 99950}, 400, 10), (forms::Thumb{390, 10, true}));
    EXPECT_EQ(forms::thumbOf({200, 50, 75}, 400, 10), (forms::Thumb{150, 100, true}));
    EXPECT_EQ(forms::thumbOf({200, 50, 75}, 5, 10),
              (forms::Thumb{0, 5, true})); // a track shorter than a thumb
}

} // namespace
