// The frame, title bar and menu bar of a window that its backend draws itself (the page's windows, the
// scripted backend's), measured as a Windows frame at 96 DPI measures, and what a press on it takes hold of.
#pragma once

#include "Design.hpp"

namespace forms {

// In pixels: a sizable window with a menu takes 8 across (a 4-pixel border each side) and 45 down (the
// borders, an 18-pixel title bar and a 19-pixel menu bar); a tool window 6 across and 21 down.
struct DrawnFrame {
    int border, title, menu; // each side's border, the title bar, the menu bar (0 where there is none)

    constexpr int across() const { return 2 * border; }
    constexpr int down() const { return 2 * border + title + menu; }
    // A minimised window keeps its bare title bar.
    constexpr int minimisedDown() const { return 2 * border + title; }
};

inline DrawnFrame drawnFrame(const WindowDesign& design) {
    if (design.border == BorderStyle::FixedToolWindow) return {3, 15, 0};
    return {4, 18, design.menu.empty() ? 0 : 19};
}

// A minimised window's outer width, in pixels.
inline constexpr int minimisedWidth = 160;

// What presses: a mouse (or a pen) hits the pixel it points at; a finger covers a square of about this
// many pixels, and every target takes at least that of it.
enum class Pointer {
    Mouse,
    Finger
};
inline constexpr int fingerSquare = 24;

// Along each side, how far from a corner the mouse still takes the corner.
inline constexpr int mouseCorner = 12;

// How far beyond a sizable window's edges a finger takes hold of them: with the border, a finger's square.
// A window fitted to the desktop keeps that room free around it.
constexpr int fingerReach(const DrawnFrame& frame) { return fingerSquare - frame.border; }

// A press that moves no farther than this from where it went down has only pressed.
inline constexpr double pressSlop = 8;

// The edges that a press sizes a window from, as a set; none where it sizes nothing.
enum SizingEdges : int {
    NoEdge = 0,
    LeftEdge = 1,
    TopEdge = 2,
    RightEdge = 4,
    BottomEdge = 8
};

struct FramePress {
    int edges = NoEdge;
    // Where a corner covers one of the title bar's buttons, a press that stays put is the button's, and only
    // one that moves sizes the window.
    bool onceMoved = false;
    bool operator==(const FramePress&) const = default;
};

// What a press at (X, Y) takes hold of, in pixels from the outer top left corner of a sizable window that
// is WIDTH × HEIGHT outside; ON_BUTTON where one of its title bar's buttons lies there. The mouse takes the
// border, and a corner the 12 × 12 pixels inside it. A finger takes the border and the room beyond it as
// well, and a corner the finger's square inside it, whatever the window draws there (a touch is moved onto
// the nearest thing that takes presses, which may lie a few pixels in); elsewhere inside the border it leaves
// the press to what lies under it, so that it still scrolls the text, moves the window and presses its
// buttons.
constexpr FramePress framePress(const DrawnFrame& frame, double width, double height, double x, double y,
                                Pointer pointer, bool onButton = false) {
    const bool finger = pointer == Pointer::Finger;
    const double out = finger ? fingerReach(frame) : 0;
    if (x < -out || y < -out || x >= width + out || y >= height + out) return {};
    // A corner takes no more than half of a side, so that the nearer corner takes each point.
    const double corner = finger ? fingerSquare : mouseCorner;
    const double cornerAcross = corner < width / 2 ? corner : width / 2;
    const double cornerDown = corner < height / 2 ? corner : height / 2;
    const bool nearLeft = x < cornerAcross, nearRight = x >= width - cornerAcross;
    const bool nearTop = y < cornerDown, nearBottom = y >= height - cornerDown;
    const bool inBorder =
        x < frame.border || y < frame.border || x >= width - frame.border || y >= height - frame.border;
    if ((nearLeft || nearRight) && (nearTop || nearBottom))
        return {(nearLeft ? LeftEdge : RightEdge) | (nearTop ? TopEdge : BottomEdge), onButton};
    if (!inBorder) return {};
    return {x < frame.border            ? LeftEdge
            : x >= width - frame.border ? RightEdge
            : y < frame.border          ? TopEdge
                                        : BottomEdge};
}

} // namespace forms
