// What a scroll bar shows and what a press on it does, and whether a change of it is worth redrawing: Wine
// draws themed scroll bars slowly, and a key that moves no thumb by a pixel should not pay for one.
#pragma once

#include "forms/core/Units.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace forms {

// In the units the bar scrolls by, lines or pixels: `position` runs from 0 to total - page. To Win32 that
// is nMin 0, nMax total - 1, nPage page and nPos position; to Qt a range of 0 to maximum() and a page step.
struct ScrollBarState {
    std::int64_t total = 0;
    std::int64_t page = 0;
    std::int64_t position = 0;

    bool scrolls() const { return total > page; }
    std::int64_t maximum() const { return std::max<std::int64_t>(total - page, 0); }
    bool operator==(const ScrollBarState&) const = default;
};

// The thumb as drawn on a track of `trackLength` pixels (the room between the arrows), never shorter
// than the platform's least thumb. A bar with nothing to scroll shows no thumb.
struct Thumb {
    Pixels offset = 0;
    Pixels length = 0;
    bool shown = false;
    bool operator==(const Thumb&) const = default;
};

inline Thumb thumbOf(const ScrollBarState& bar, Pixels trackLength, Pixels leastLength) {
    if (!bar.scrolls() || trackLength <= 0) return {};
    const Pixels length =
        std::clamp(trackLength * bar.page / bar.total, std::min(leastLength, trackLength), trackLength);
    const std::int64_t position = std::clamp<std::int64_t>(bar.position, 0, bar.maximum());
    return {(trackLength - length) * position / bar.maximum(), length, true};
}

// Whether a bar that shows `shown` must be drawn again to show `now`: only when its thumb moves or
// changes length by a pixel or more, or appears or goes. Platforms round a little differently, so a thumb
// may lag its place by up to a pixel until the next change that this rule lets through.
inline bool needsRedraw(const ScrollBarState& shown, const ScrollBarState& now, Pixels trackLength,
                        Pixels leastLength) {
    return thumbOf(shown, trackLength, leastLength) != thumbOf(now, trackLength, leastLength);
}

// What the user does to a scroll bar. Track follows the thumb while it is dragged, EndTrack comes when
// the button is let go (Win32's SB_ENDSCROLL, Qt's sliderReleased).
enum class ScrollAction {
    LineBack,
    LineForward,
    PageBack,
    PageForward,
    ToStart,
    ToEnd,
    Track,
    EndTrack,
};

// Where a scroll-bar action takes a bar's position that moves by `line` and `page`, and ends at `end`.
inline std::int64_t scrolledTo(ScrollAction action, std::int64_t at, std::int64_t line, std::int64_t page,
                               std::int64_t end, std::int64_t track) {
    switch (action) {
    case ScrollAction::LineBack:
        return at - line;
    case ScrollAction::LineForward:
        return at + line;
    case ScrollAction::PageBack:
        return at - page;
    case ScrollAction::PageForward:
        return at + page;
    case ScrollAction::ToStart:
        return 0;
    case ScrollAction::ToEnd:
        return end;
    case ScrollAction::Track:
        return track;
    case ScrollAction::EndTrack:
        break;
    }
    return at;
}

// For a bar that draws its own thumb: the position that puts the thumb's start `offset` pixels down its
// track, the inverse of thumbOf, so that a dragged thumb stays under the pointer.
inline std::int64_t positionOfThumb(const ScrollBarState& bar, Pixels trackLength, Pixels leastLength,
                                    Pixels offset) {
    const Thumb thumb = thumbOf(bar, trackLength, leastLength);
    const Pixels room = trackLength - thumb.length;
    if (!thumb.shown || room <= 0) return 0;
    const Pixels at = std::clamp<Pixels>(offset, 0, room);
    // Rounded up: thumbOf rounds down, so the thumb comes back to exactly `offset` wherever it can.
    return (at * bar.maximum() + room - 1) / room;
}

// A press `at` pixels down the track pages towards it; on the thumb, it does nothing.
inline std::optional<ScrollAction> trackPress(const Thumb& thumb, Pixels at) {
    if (!thumb.shown) return std::nullopt;
    if (at < thumb.offset) return ScrollAction::PageBack;
    if (at >= thumb.offset + thumb.length) return ScrollAction::PageForward;
    return std::nullopt;
}

} // namespace forms
