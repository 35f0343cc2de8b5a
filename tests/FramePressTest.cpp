// What a press on a sizable window's frame takes hold of, by mouse and by finger: edges, corners, the room
// beyond them, and what a finger leaves to the window's own controls.
#include "forms/core/Frame.hpp"

#include <gtest/gtest.h>

namespace {

using forms::Pointer;

constexpr forms::DrawnFrame frame{4, 18, 19};
constexpr int nw = forms::TopEdge | forms::LeftEdge, ne = forms::TopEdge | forms::RightEdge;
constexpr int sw = forms::BottomEdge | forms::LeftEdge, se = forms::BottomEdge | forms::RightEdge;

struct Press {
    const char* name;
    double width, height, x, y;
    Pointer pointer;
    bool onButton;
    forms::FramePress expected;
};

class FramePress : public testing::TestWithParam<Press> {};

TEST_P(FramePress, TakesWhatLiesThere) {
    const Press& press = GetParam();
    EXPECT_EQ(
        forms::framePress(frame, press.width, press.height, press.x, press.y, press.pointer, press.onButton),
        press.expected);
}

constexpr Pointer mouse = Pointer::Mouse, finger = Pointer::Finger;

INSTANTIATE_TEST_SUITE_P(
    Cases, FramePress,
    testing::Values(
        // The mouse: the border, and a corner the 12 × 12 pixels inside it.
        Press{"mouseOnTheLeftBorder", 569, 469, 0, 200, mouse, false, {forms::LeftEdge}},
        Press{"mouseOnTheBottomBorder", 569, 469, 300, 466, mouse, false, {forms::BottomEdge}},
        Press{"mouseOnTheTopBorderNearItsCorner", 569, 469, 11, 3, mouse, false, {nw}},
        Press{"mouseOnTheTopBorderPastItsCorner", 569, 469, 12, 3, mouse, false, {forms::TopEdge}},
        Press{"mouseOnTheRightBorderNearTheBottom", 569, 469, 566, 460, mouse, false, {se}},
        Press{"mouseInsideTheCorner", 569, 469, 11, 11, mouse, false, {nw}},
        Press{"mouseJustInsideTheBorder", 569, 469, 12, 4, mouse, false, {}},
        Press{"mouseJustOutside", 569, 469, -1, 200, mouse, false, {}},
        // A finger: the room beyond the edges as well, up to a finger's square with the border.
        Press{"fingerBeyondTheLeftEdge", 569, 469, -20, 200, finger, false, {forms::LeftEdge}},
        Press{"fingerTooFarBeyondTheLeftEdge", 569, 469, -21, 200, finger, false, {}},
        Press{"fingerBeyondTheTopEdge", 569, 469, 300, -12, finger, false, {forms::TopEdge}},
        Press{"fingerBeyondACorner", 569, 469, 580, 480, finger, false, {se}},
        Press{"fingerBeyondTheTopEdgeNearItsCorner", 569, 469, 20, -5, finger, false, {nw}},
        // ... and inside each corner the finger's square, over whatever the window draws there.
        Press{"fingerOnTheScrollBarsCorner", 569, 469, 555, 455, finger, false, {se}},
        Press{"fingerAtTheInnerEdgeOfTheBottomRightSquare", 569, 469, 545, 445, finger, false, {se}},
        Press{"fingerPastTheBottomRightSquare", 569, 469, 544, 445, finger, false, {}},
        Press{"fingerOnTheBottomLeftSquare", 569, 469, 12, 457, finger, false, {sw}},
        Press{"fingerOnTheIcon", 569, 469, 12, 12, finger, false, {nw}},
        Press{"fingerOnTheCloseButton", 569, 469, 556, 12, finger, true, {ne, true}},
        Press{"mouseOnTheCloseButtonInTheCorner", 569, 469, 560, 8, mouse, true, {ne, true}},
        Press{"mouseOnTheCloseButtonPastTheCorner", 569, 469, 556, 12, mouse, true, {}},
        // Elsewhere inside the border a finger scrolls, moves the window and presses its buttons.
        Press{"fingerOnTheTitleBar", 569, 469, 300, 12, finger, false, {}},
        Press{"fingerOnTheMaximiseButton", 569, 469, 534, 12, finger, true, {}},
        Press{"fingerOnTheDownArrow", 569, 469, 555, 430, finger, false, {}},
        // A window as low as its frame: each point goes to the nearer corner.
        Press{"fingerOnTheUpperHalfOfALowWindow", 120, 45, 110, 22, finger, false, {ne}},
        Press{"fingerOnTheLowerHalfOfALowWindow", 120, 45, 110, 23, finger, false, {se}}),
    [](const testing::TestParamInfo<Press>& info) { return info.param.name; });

} // namespace
