// When a scroll bar is worth drawing again, and what a drawn bar's thumb and track do when pressed.
#include "forms/text/ScrollBar.hpp"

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

// A drawn bar's dragged thumb comes back to where the pointer put it: exactly where the track has a
// position for each pixel, else at the next place a position puts it.
TEST(ScrollBar, ADraggedThumbStaysUnderThePointer) {
    for (const ScrollBarState bar : {ScrollBarState{100000, 50, 0}, ScrollBarState{920, 545, 0},
                                     ScrollBarState{1000, 400, 0}, ScrollBarState{200, 100, 0}}) {
        const forms::Thumb thumb = forms::thumbOf(bar, 300, 15);
        const forms::Pixels room = 300 - thumb.length;
        const forms::Pixels stride = (room + bar.maximum() - 1) / bar.maximum(); // pixels a position moves it
        for (forms::Pixels offset = 0; offset <= room; ++offset) {
            ScrollBarState moved = bar;
            moved.position = forms::positionOfThumb(bar, 300, 15, offset);
            const forms::Pixels back = forms::thumbOf(moved, 300, 15).offset;
            EXPECT_TRUE(back >= offset && back - offset < stride)
                << bar.total << ": dragged to " << offset << ", back at " << back;
            EXPECT_LE(moved.position, bar.maximum());
        }
    }
    // Past either end of the track, the thumb stops there.
    EXPECT_EQ(forms::positionOfThumb({1000, 400, 0}, 300, 15, -40), 0);
    EXPECT_EQ(forms::positionOfThumb({1000, 400, 0}, 300, 15, 900), 600);
    EXPECT_EQ(forms::positionOfThumb({300, 400, 0}, 300, 15, 50), 0); // nothing to scroll
}

TEST(ScrollBar, ATrackPressPagesTowardsThePointer) {
    const forms::Thumb thumb{100, 50, true};
    EXPECT_EQ(forms::trackPress(thumb, 0), forms::ScrollAction::PageBack);
    EXPECT_EQ(forms::trackPress(thumb, 99), forms::ScrollAction::PageBack);
    EXPECT_EQ(forms::trackPress(thumb, 100), std::nullopt);
    EXPECT_EQ(forms::trackPress(thumb, 149), std::nullopt);
    EXPECT_EQ(forms::trackPress(thumb, 150), forms::ScrollAction::PageForward);
    EXPECT_EQ(forms::trackPress(forms::Thumb{}, 10), std::nullopt); // no thumb, nothing to page
}

} // namespace
