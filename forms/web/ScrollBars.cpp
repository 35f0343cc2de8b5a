// Drawn scroll bars: where they show, thumbs set from the box's scroll once a frame, and presses and drags
// turned into the box's scrolling by the rules that the desktop programs' bars follow.
#include "ScrollBars.hpp"

#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

namespace forms::web {
namespace {

// As thick as Chromium's own classic bars, whose look the drawn ones follow; each arrow is a square of it.
constexpr Pixels thickness = 15;
constexpr Pixels leastThumb = thickness;
// The text area's sunken edge, which the bars sit inside.
constexpr Pixels edge = 2;
// In milliseconds, as a held desktop scroll bar repeats.
constexpr double firstRepeat = 400, nextRepeat = 50;

double number(val object, const char* property) { return object[property].as<double>(); }

// Whether this engine's scroll bars take room of their own, and so show at rest: asked of the engine once,
// with an element that always has both.
bool ownBarsTakeRoom() {
    static const bool takeRoom = [] {
        val probe = element("div", "scroll-probe", document()["body"]);
        const bool room = number(probe, "offsetWidth") > number(probe, "clientWidth");
        probe.call<void>("remove");
        return room;
    }();
    return takeRoom;
}

double pixelsOf(val style, const char* property) {
    return val::global("parseFloat")(style[property]).as<double>();
}

} // namespace

ScrollBars::ScrollBars(val parent, val box) : box_(box) {
    if (ownBarsTakeRoom()) return;
    build(parent);
}

ScrollBars::~ScrollBars() {
    if (frame_) emscripten_cancel_animation_frame(frame_);
    if (repeat_) emscripten_clear_timeout(repeat_);
    if (!overlay_.isNull()) overlay_.call<void>("remove");
}

void ScrollBars::build(val parent) {
    // Decoration to a screen reader: the text area itself scrolls and is read as a text box.
    overlay_ = element("div", "scroll-bars", parent);
    setAttribute(overlay_, "aria-hidden", std::string("true"));
    setHidden(overlay_, true);
    for (val node : {overlay_, box_})
        setStyle(node, "--scroll-bar", px(double(thickness)));
    for (Bar& bar : bars_)
        bar = makeBar(overlay_, bar.vertical);
    element("div", "scroll-corner", overlay_);

    listeners_.on(box_, "scroll", [this](val) { changed(); });
    // Whatever sizes the box (the window's resize rule, a maximise, showing a hidden window) moves the bars.
    listeners_.observeSize(box_, [this](val) {
        place();
        update();
    });
    // A press on a bar neither selects nor takes the focus: the window gives it back to the control that
    // had it, as it does for any press outside a control. Its pointerdown is left alone, or no mousedown
    // would come for the window to hear.
    listeners_.on(overlay_, "mousedown", [](val event) { event.call<void>("preventDefault"); });
    // A wheel turned over a bar scrolls the box under it, as over the engine's own bars.
    listeners_.on(overlay_, "wheel", [this](val event) {
        event.call<void>("preventDefault");
        // Deltas come in pixels, lines (Firefox's wheel) or pages.
        const int mode = event["deltaMode"].as<int>();
        const auto unit = [&](bool down) {
            if (mode == 0) return 1.0;
            if (mode == 1) return double(down ? lineStep().down : lineStep().across);
            return number(box_, down ? "clientHeight" : "clientWidth");
        };
        val by = val::object();
        by.set("left", number(event, "deltaX") * unit(false));
        by.set("top", number(event, "deltaY") * unit(true));
        box_.call<void>("scrollBy", by);
    });
}

ScrollBars::Bar ScrollBars::makeBar(val parent, bool vertical) {
    Bar bar{vertical};
    bar.element = element("div", vertical ? "scroll-bar vertical" : "scroll-bar horizontal", parent);
    bar.back = element("div", "scroll-arrow back", bar.element);
    bar.forward = element("div", "scroll-arrow forward", bar.element);
    bar.thumb = element("div", "scroll-thumb", bar.element);
    const int index = vertical ? 0 : 1;
    listeners_.on(bar.element, "pointerdown", [this, index](val event) { pressed(bars_[index], event); });
    listeners_.on(bar.element, "pointermove", [this](val event) {
        if (!drag_) return;
        Bar& dragged = *drag_->bar;
        const ScrollBarState state = stateOf(dragged);
        const Pixels offset = drag_->thumbOffset + Pixels(std::lround(along(dragged, event) - drag_->from));
        act(dragged, ScrollAction::Track, positionOfThumb(state, trackLength(dragged), leastThumb, offset));
    });
    for (const char* type : {"pointerup", "pointercancel", "lostpointercapture"})
        listeners_.on(bar.element, type, [this](val) { released(); });
    return bar;
}

void ScrollBars::changed() {
    if (overlay_.isNull() || frame_) return;
    frame_ = emscripten_request_animation_frame(
        [](double, void* self) -> EM_BOOL {
            static_cast<ScrollBars*>(self)->update();
            return false;
        },
        this);
}

// The overlay takes the box's place and size as the window set them, read from its style rather than
// measured; the box gives the bars room where it is large enough to hold them.
void ScrollBars::place() {
    val style = box_["style"];
    std::string placed;
    for (const char* property : {"left", "top", "width", "height", "z-index"})
        placed += style.call<std::string>("getPropertyValue", std::string(property)) + ";";
    if (placed == placed_) return;
    placed_ = placed;
    // After the box, at its layer: drawn over it. The window orders its controls after building them.
    box_.call<void>("after", overlay_);
    for (const char* property : {"left", "top", "width", "height", "z-index"})
        setStyle(overlay_, property, style.call<std::string>("getPropertyValue", std::string(property)));
    const double least = double(2 * edge + 3 * thickness);
    fits_ = pixelsOf(style, "width") >= least && pixelsOf(style, "height") >= least;
    box_["classList"].call<void>("toggle", std::string("drawn-bars"), fits_);
    setHidden(overlay_, !fits_);
    for (Bar& bar : bars_)
        bar.shown = Thumb{.offset = -1};
}

// Once a frame at most, after the key's own layout: the reads below find it done and cost no layout.
void ScrollBars::update() {
    frame_ = 0;
    if (!fits_) return;
    for (Bar& bar : bars_) {
        const Thumb thumb = thumbOf(stateOf(bar), trackLength(bar), leastThumb);
        if (thumb == bar.shown) continue;
        bar.shown = thumb;
        setHidden(bar.thumb, !thumb.shown);
        if (!thumb.shown) continue;
        const std::string offset = px(double(thickness + thumb.offset));
        setStyle(bar.thumb, bar.vertical ? "height" : "width", px(double(thumb.length)));
        // The track's free room on either side, which a finger's area round a short thumb may take.
        setStyle(bar.thumb, "--before", px(double(thumb.offset)));
        setStyle(bar.thumb, "--after", px(double(trackLength(bar) - thumb.offset - thumb.length)));
        setStyle(bar.thumb, "transform",
                 bar.vertical ? "translate(0," + offset + ")" : "translate(" + offset + ",0)");
    }
}

ScrollBarState ScrollBars::stateOf(const Bar& bar) const {
    if (bar.vertical)
        return {std::int64_t(number(box_, "scrollHeight")), std::int64_t(number(box_, "clientHeight")),
                std::int64_t(std::lround(number(box_, "scrollTop")))};
    return {std::int64_t(number(box_, "scrollWidth")), std::int64_t(number(box_, "clientWidth")),
            std::int64_t(std::lround(number(box_, "scrollLeft")))};
}

// Each bar runs the length of the text's visible part, less its two arrows.
Pixels ScrollBars::trackLength(const Bar& bar) const {
    return Pixels(number(box_, bar.vertical ? "clientHeight" : "clientWidth")) - 2 * thickness;
}

double ScrollBars::along(const Bar& bar, val event) const {
    val rect = bar.element.call<val>("getBoundingClientRect");
    return bar.vertical ? number(event, "clientY") - number(rect, "top")
                        : number(event, "clientX") - number(rect, "left");
}

void ScrollBars::act(Bar& bar, ScrollAction action, std::int64_t track) {
    const ScrollBarState state = stateOf(bar);
    const std::int64_t line = std::max<std::int64_t>(bar.vertical ? lineStep().down : lineStep().across, 1);
    const std::int64_t to =
        std::clamp<std::int64_t>(scrolledTo(action, state.position, line,
                                            std::max<std::int64_t>(state.page, 1), state.maximum(), track),
                                 0, state.maximum());
    box_.set(bar.vertical ? "scrollTop" : "scrollLeft", double(to));
}

// An arrow steps a line down, or a character across, as a desktop text box's arrows do: measured once, on a
// line of the box's font, when an arrow is first pressed.
ScrollBars::Step ScrollBars::lineStep() {
    if (step_.down) return step_;
    val style = val::global("getComputedStyle")(box_);
    val probe = element("div", "scroll-probe-line", overlay_);
    for (const char* property : {"font-family", "font-size", "font-weight", "font-style", "line-height"})
        setStyle(probe, property, style.call<std::string>("getPropertyValue", std::string(property)));
    probe.set("textContent", std::string("x"));
    step_ = {std::int64_t(number(probe, "offsetHeight")), std::int64_t(number(probe, "offsetWidth"))};
    probe.call<void>("remove");
    return step_;
}

// What a press acts on is the part it lands on: where the pointer is a finger, each part's area reaches
// beyond what is drawn of it (desktop.css), and the part's area, not its drawing, decides.
void ScrollBars::pressed(Bar& bar, val event) {
    if (event["button"].as<int>() != 0) return;
    released();
    const double at = along(bar, event);
    val target = event["target"];
    bar.element.call<void>("setPointerCapture", event["pointerId"]);
    if (target.strictlyEquals(bar.back) || target.strictlyEquals(bar.forward)) {
        press_ = Press{
            &bar, target.strictlyEquals(bar.back) ? ScrollAction::LineBack : ScrollAction::LineForward, at};
    } else {
        const Thumb thumb = thumbOf(stateOf(bar), trackLength(bar), leastThumb);
        if (target.strictlyEquals(bar.thumb)) {
            if (thumb.shown) drag_ = Drag{&bar, at, thumb.offset};
            return;
        }
        const std::optional<ScrollAction> paging = trackPress(thumb, Pixels(at) - thickness);
        if (!paging) return;
        press_ = Press{&bar, *paging, at};
    }
    act(bar, press_->action);
    repeatAfter(firstRepeat);
}

// A held arrow goes on stepping; a held track goes on paging until the thumb reaches the pointer.
void ScrollBars::repeat() {
    repeat_ = 0;
    if (!press_) return;
    Bar& bar = *press_->bar;
    if (press_->action == ScrollAction::PageBack || press_->action == ScrollAction::PageForward) {
        const Thumb thumb = thumbOf(stateOf(bar), trackLength(bar), leastThumb);
        if (trackPress(thumb, Pixels(press_->at) - thickness) != press_->action) return;
    }
    act(bar, press_->action);
    repeatAfter(nextRepeat);
}

void ScrollBars::repeatAfter(double milliseconds) {
    repeat_ = emscripten_set_timeout([](void* self) { static_cast<ScrollBars*>(self)->repeat(); },
                                     milliseconds, this);
}

void ScrollBars::released() {
    drag_.reset();
    press_.reset();
    if (repeat_) emscripten_clear_timeout(repeat_);
    repeat_ = 0;
}

} // namespace forms::web
