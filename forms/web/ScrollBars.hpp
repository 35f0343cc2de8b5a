// A text area's two scroll bars, drawn by the page where the engine's own vanish at rest (overlay bars, as
// on phones and in GTK's Firefox and WebKit): thumbs that follow the scroll, dragged, paged and stepped.
#pragma once

#include "Dom.hpp"
#include "forms/text/ScrollBar.hpp"

#include <array>
#include <optional>

namespace forms::web {

class ScrollBars {
public:
    // Over `box`, a scrolling element of `parent` that the window places by its style's left, top, width
    // and height. Where the engine's scroll bars take room of their own, nothing is drawn.
    ScrollBars(val parent, val box);
    ~ScrollBars();
    ScrollBars(const ScrollBars&) = delete;
    ScrollBars& operator=(const ScrollBars&) = delete;

    // The box's text changed: the thumbs follow at the next frame, whatever else changes by then.
    void changed();

private:
    struct Bar {
        bool vertical;
        val element = val::null(), back = val::null(), forward = val::null(), thumb = val::null();
        Thumb shown{.offset = -1}; // none shown yet: the first update draws
    };
    struct Drag {
        Bar* bar;
        double from;        // where the pointer went down, along the bar
        Pixels thumbOffset; // where the thumb was then
    };
    struct Step {
        std::int64_t down = 0, across = 0;
    };
    struct Press {
        Bar* bar;
        ScrollAction action;
        double at; // along the bar, for a track press: it pages until the thumb reaches it
    };

    void build(val parent);
    Bar makeBar(val parent, bool vertical);
    void update();
    void place();
    ScrollBarState stateOf(const Bar& bar) const;
    Pixels trackLength(const Bar& bar) const;
    double along(const Bar& bar, val event) const;
    void act(Bar& bar, ScrollAction action, std::int64_t track = 0);
    Step lineStep();
    void pressed(Bar& bar, val event);
    void repeat();
    void repeatAfter(double milliseconds);
    void released();

    val box_;
    val overlay_ = val::null();
    std::array<Bar, 2> bars_{Bar{true}, Bar{false}};
    std::string placed_; // the box's place and size as last copied
    bool fits_ = false;  // the box is large enough to give room to bars
    long frame_ = 0;     // an update asked for at the next frame, or 0
    long repeat_ = 0;    // the timer that repeats a held press, or 0
    std::optional<Drag> drag_;
    std::optional<Press> press_;
    Step step_;
    Listeners listeners_;
};

} // namespace forms::web
