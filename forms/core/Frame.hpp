// The frame, title bar and menu bar of a window that its backend draws itself (the page's windows, the
// scripted backend's), measured as a Windows frame at 96 DPI measures.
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

} // namespace forms
