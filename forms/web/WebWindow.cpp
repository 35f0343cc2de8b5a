// Building a window of the page from its design, its frame's moving, sizing and states, and its events.
#include "WebWindow.hpp"

#include "CssNumbers.hpp"
#include "KeyCodes.hpp"
#include "WebPlatform.hpp"
#include "forms/core/Frame.hpp"
#include "forms/core/Keys.hpp"
#include "forms/core/ScreenReader.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace forms::web {
namespace {

constexpr double smallestWidth = 120;
// How much of a window's width a move leaves on the desktop, to take hold of again.
constexpr double keptWidth = 48;

// A drag that takes no edge moves the whole window.
constexpr int moves = NoEdge;

std::string rgb(Rgb color) {
    return "rgb(" + std::to_string(color.red) + "," + std::to_string(color.green) + "," +
           std::to_string(color.blue) + ")";
}

// The picture's file at a width in CSS pixels: the one of that size, else its first.
const std::string& fileAt(const Picture& picture, int pixels) {
    for (const PictureFile& file : picture.files)
        if (file.pixels == pixels) return file.name;
    return picture.files.front().name;
}

// Shows the picture at a width in CSS pixels, with the sharper files a denser screen (a phone's) takes:
// each one at least that wide, at the density its width gives.
void setPicture(val image, const Picture& picture, int pixels) {
    setAttribute(image, "src", fileAt(picture, pixels));
    std::string sources;
    for (const PictureFile& file : picture.files) {
        if (file.pixels < pixels) continue;
        if (!sources.empty()) sources += ", ";
        const double density = double(file.pixels) / pixels;
        sources += file.name + " " + cssNumber(density) + "x";
    }
    setAttribute(image, "srcset", sources);
}

// A window's small icon, 16 × 16 as Windows shows it, in its title bar or task button.
void appendIcon(val parent, const Picture* icon, const char* className = nullptr) {
    if (!icon || icon->files.empty()) return;
    val image = element("img", className, parent);
    setPicture(image, *icon, 16);
    setAttribute(image, "width", std::string("16"));
    setAttribute(image, "height", std::string("16"));
    setAttribute(image, "alt", std::string());
}

// The font's own family where the browser has it; else a sans-serif of much the same width at the same size.
void setFont(val element, const Font& font) {
    element["style"].call<void>("setProperty", std::string("font-family"),
                                u"\"" + font.name + u"\", \"DejaVu Sans\", sans-serif");
    setStyle(element, "font-size", cssNumber(font.points) + "pt");
    setStyle(element, "font-weight", font.bold ? "700" : "400");
    setStyle(element, "font-style", font.italic ? "italic" : "normal");
}

// A focus that scrolls nothing: the desktop is no scrolling area, and a window is wholly in view already.
void focusInPlace(val element) {
    val options = val::object();
    options.set("preventScroll", true);
    element.call<void>("focus", options);
}

// Whether the page is laid out for fingers: the stylesheet's own test, under which it gives every target a
// finger's room and the edges their reach beyond the frame.
bool laidOutForFingers() {
    static val coarse = val::global("matchMedia")(std::string("(pointer: coarse)"));
    return coarse["matches"].as<bool>();
}

} // namespace

WebWindow::WebWindow(WebPlatform& platform, const WindowDesign& design, WindowEvents& events)
    : platform_(platform), design_(design), events_(events), frame_(element("div", "window")),
      titleBar_(element("div", "titlebar", frame_)) {
    const DrawnFrame sizes = drawnFrame(design);
    if (design.border == BorderStyle::FixedToolWindow)
        frame_["classList"].call<void>("add", std::string("tool"));
    setStyle(frame_, "--border", px(sizes.border));
    setStyle(frame_, "--title", px(sizes.title));
    setStyle(frame_, "--menu", px(sizes.menu));
    setAttribute(frame_, "role", std::string("dialog"));
    setAttribute(frame_, "aria-labelledby", "caption-" + design.name);
    setAttribute(frame_, "data-form", design.name);
    setHidden(frame_, true);
    buildTitleBar();
    if (!design.menu.empty())
        menuBar_ = std::make_unique<MenuBar>(frame_, design.menu,
                                             [this](const std::string& item) { events_.click(item); });
    client_ = element("div", "client", frame_);
    if (design.picture && !design.picture->files.empty())
        setStyle(client_, "background-image", "url(" + fileAt(*design.picture, design.picture->width) + ")");
    buildControls();
    if (design.border == BorderStyle::Sizable) buildGrips();
    // A drag goes on wherever the pointer goes, whichever part of the frame it started on.
    listeners_.on(frame_, "pointermove", [this](val event) { pointerMoved(event); });
    for (const char* type : {"pointerup", "pointercancel"})
        listeners_.on(frame_, type, [this](val) {
            pressed_.reset();
            drag_.reset();
        });

    const Rect allowance = frameAllowance();
    rect_ = {0, 0, double(scale_.pixels(design.clientWidth)) + allowance.width,
             double(scale_.pixels(design.clientHeight)) + allowance.height};
    applyRect();
    platform.desktop().call<void>("append", frame_);

    if (design.showInTaskbar) {
        taskButton_ = element("button", "task-button", platform.taskbar());
        setAttribute(taskButton_, "type", std::string("button"));
        appendIcon(taskButton_, design.icon);
        element("span", nullptr, taskButton_).set("textContent", design.caption);
        setAttribute(taskButton_, "aria-pressed", std::string("false"));
        setHidden(taskButton_, true);
        listeners_.on(taskButton_, "click", [this](val) { fromTaskbar(); });
    }

    // A click anywhere in the window makes it the active one; where nothing there takes the focus, the
    // focus stays with the control that had it, as on the desktop.
    listeners_.on(frame_, "pointerdown", [this](val) { platform_.activate(*this); });
    listeners_.on(frame_, "mousedown", [this](val event) {
        val target = event["target"];
        if (!target.call<val>("closest", std::string(".textbox, button, .menubar")).isNull()) return;
        event.call<void>("preventDefault");
        if (!lastFocus_.isNull()) focusInPlace(lastFocus_);
    });
    listeners_.on(frame_, "focusin", [this](val event) {
        val target = event["target"];
        if (!client_.call<bool>("contains", target)) return;
        lastFocus_ = target;
        platform_.activate(*this);
    });
    listeners_.on(frame_, "keydown", [this](val event) { keyDown(event); });
    listeners_.on(frame_, "keyup", [this](val event) { keyUp(event); });
}

WebWindow::~WebWindow() {
    platform_.forget(*this);
    frame_.call<void>("remove");
    if (!taskButton_.isNull()) taskButton_.call<void>("remove");
}

void WebWindow::buildTitleBar() {
    appendIcon(titleBar_, design_.icon, "icon");
    val caption = element("span", "caption", titleBar_);
    setAttribute(caption, "id", "caption-" + design_.name);
    setText(caption, design_.caption);
    if (!design_.controlBox) return;

    const auto button = [this](const char* className, const char* name) {
        val made = element("button", className, titleBar_);
        setAttribute(made, "type", std::string("button"));
        setAttribute(made, "aria-label", std::string(name));
        // Title-bar buttons are pressed with the mouse; the keyboard stays with the window's controls.
        setAttribute(made, "tabindex", std::string("-1"));
        listeners_.on(made, "mousedown", [](val event) { event.call<void>("preventDefault"); });
        return made;
    };
    if (design_.border == BorderStyle::Sizable) {
        listeners_.on(button("title-button minimise", "Minimise"), "click", [this](val) { minimise(); });
        maximiseButton_ = button("title-button maximise", "Maximise");
        listeners_.on(maximiseButton_, "click", [this](val) { toggleMaximised(); });
    }
    listeners_.on(button("title-button close", "Close"), "click", [this](val) { events_.closeRequested(); });

    listeners_.on(titleBar_, "pointerdown", [this](val event) {
        if (!event["target"].call<val>("closest", std::string("button")).isNull()) return;
        if (event["button"].as<int>() != 0 || maximised_) return;
        startDrag(event, moves);
    });
    if (design_.border == BorderStyle::Sizable)
        listeners_.on(titleBar_, "dblclick", [this](val event) {
            if (event["target"].call<val>("closest", std::string("button")).isNull()) toggleMaximised();
        });
}

void WebWindow::buildControls() {
    int layer = int(design_.controls.size());
    controls_.reserve(design_.controls.size());
    for (const ControlDesign& design : design_.controls) {
        Control control{&design, val::null(), nullptr};
        control.element = buildControl(control);
        setAttribute(control.element, "data-control", design.name);
        setStyle(control.element, "z-index", std::to_string(layer--));
        place(control, scale_.box(design.left, design.top, design.width, design.height));
        controls_.push_back(std::move(control));
    }
    // As a screen reader reads them, then the decoration, which it passes by.
    for (const ControlDesign* design : readingOrder(design_))
        client_.call<void>("append", controls_[design - design_.controls.data()].element);
    for (const Control& control : controls_)
        if (isDecoration(*control.design)) client_.call<void>("append", control.element);
}

val WebWindow::buildControl(Control& control) {
    const ControlDesign& design = *control.design;
    switch (design.kind) {
    case ControlKind::TextBox: {
        control.textBox = std::make_unique<TextBox>(
            client_, std::u16string(textBoxName),
            [this, index = controls_.size()](char16_t code) { events_.keyPress(index, code); });
        val box = control.textBox->node();
        if (const Font* font = fontOf(design_, design)) setFont(box, *font);
        control.textBox->setText(design.text);
        return box;
    }
    case ControlKind::Label: {
        val label = element("div", "label");
        setText(label, design.text);
        if (const Font* font = fontOf(design_, design)) setFont(label, *font);
        if (design.foreColor) setStyle(label, "color", rgb(*design.foreColor));
        setStyle(label, "text-align",
                 design.alignment == Alignment::Right    ? "right"
                 : design.alignment == Alignment::Center ? "center"
                                                         : "left");
        if (!design.transparent) label["classList"].call<void>("add", std::string("opaque"));
        return label;
    }
    case ControlKind::Picture: {
        val image = element("img", "picture");
        if (design.picture && !design.picture->files.empty())
            setPicture(image, *design.picture, design.picture->width);
        setAttribute(image, "alt", std::u16string(pictureDescription(design.picture)));
        setAttribute(image, "draggable", std::string("false"));
        return image;
    }
    case ControlKind::Line: {
        val line = element("div", "line");
        setAttribute(line, "aria-hidden", std::string("true"));
        if (design.foreColor) setStyle(line, "background-color", rgb(*design.foreColor));
        return line;
    }
    case ControlKind::CommandButton: {
        val button = element("button", "button");
        setAttribute(button, "type", std::string("button"));
        buttons_.emplace_back(button, appendCaption(button, design.text));
        if (const Font* font = fontOf(design_, design)) setFont(button, *font);
        listeners_.on(button, "click", [this, name = design.name](val) { events_.click(name); });
        return button;
    }
    }
    throw std::logic_error("unknown control kind");
}

void WebWindow::place(const Control& control, const PixelBox& box) {
    const ControlDesign& design = *control.design;
    if (design.kind == ControlKind::Line) {
        const LineEnds& ends = design.line;
        const double x1 = scale_.pixels(ends.x1), y1 = scale_.pixels(ends.y1);
        const double dx = scale_.pixels(ends.x2) - x1, dy = scale_.pixels(ends.y2) - y1;
        setStyle(control.element, "left", px(x1));
        setStyle(control.element, "top", px(y1));
        setStyle(control.element, "width", px(std::max(1.0, std::hypot(dx, dy))));
        setStyle(control.element, "transform", "rotate(" + cssNumber(std::atan2(dy, dx)) + "rad)");
        return;
    }
    val element = control.element;
    // A text box scrolled to its end stays so when it is made lower (an on-screen keyboard rising under
    // a maximised window): the caret after the last character stays in view.
    const bool atEnd = design.kind == ControlKind::TextBox &&
                       element["scrollTop"].as<double>() + element["clientHeight"].as<double>() + 1 >=
                           element["scrollHeight"].as<double>();
    // A text box's sunken edge would keep it 4 px wide and high however small it is made.
    if (design.kind == ControlKind::TextBox)
        element["classList"].call<void>("toggle", std::string("edgeless"), box.width < 4 || box.height < 4);
    setStyle(element, "left", px(box.left));
    setStyle(element, "top", px(box.top));
    setStyle(element, "width", px(std::max(box.width, 0)));
    setStyle(element, "height", px(std::max(box.height, 0)));
    if (atEnd) element.set("scrollTop", element["scrollHeight"]);
}

// The grips only catch presses beyond what the window draws: what a press takes hold of, there or inside, is
// the frame's rule (forms/core/Frame.hpp), heard before anything under the press hears it.
void WebWindow::buildGrips() {
    const DrawnFrame sizes = drawnFrame(design_);
    setStyle(frame_, "--corner", px(mouseCorner));
    setStyle(frame_, "--finger-reach", px(fingerReach(sizes)));
    for (const char* where : {"n", "s", "w", "e", "nw", "ne", "sw", "se"})
        setAttribute(element("div", ("grip grip-" + std::string(where)).c_str(), frame_), "aria-hidden",
                     std::string("true"));
    const auto pressed = [this](val event) { framePressed(event); };
    constexpr bool beforeWhatLiesUnder = true; // heard in the capture phase
    listeners_.on(frame_, "pointerdown", pressed, beforeWhatLiesUnder);
}

// A finger's press (or any, where the page is laid out for fingers) takes a finger's room of the frame.
void WebWindow::framePressed(val event) {
    if (event["button"].as<int>() != 0 || maximised_) return;
    const Pointer pointer = event["pointerType"].as<std::string>() == "touch" || laidOutForFingers()
                                ? Pointer::Finger
                                : Pointer::Mouse;
    val box = frame_.call<val>("getBoundingClientRect");
    const double x = event["clientX"].as<double>(), y = event["clientY"].as<double>();
    const bool onButton = !event["target"].call<val>("closest", std::string(".title-button")).isNull();
    const FramePress press =
        framePress(drawnFrame(design_), box["width"].as<double>(), box["height"].as<double>(),
                   x - box["left"].as<double>(), y - box["top"].as<double>(), pointer, onButton);
    if (press.edges == NoEdge) return;
    platform_.activate(*this);
    if (press.onceMoved) {
        pressed_ = Pressed{event["pointerId"].as<int>(), x, y, press.edges};
        return;
    }
    // Nothing under the press hears it: a scroll bar's arrow neither steps nor repeats.
    event.call<void>("stopPropagation");
    startDrag(event, press.edges);
}

// A press on a title-bar button in a corner sizes the window once it moves off the spot; then the
// button, which no longer has the pointer, is not pressed.
void WebWindow::pointerMoved(val event) {
    if (pressed_ && event["pointerId"].as<int>() == pressed_->pointer) {
        if (std::hypot(event["clientX"].as<double>() - pressed_->x,
                       event["clientY"].as<double>() - pressed_->y) <= pressSlop)
            return;
        drag_ = Drag{pressed_->x, pressed_->y, rect_, pressed_->edges};
        pressed_.reset();
        frame_.call<void>("setPointerCapture", event["pointerId"]);
    }
    drag(event);
}

Rect WebWindow::frameAllowance() const {
    const DrawnFrame sizes = drawnFrame(design_);
    return {double(sizes.border), double(sizes.border + sizes.title + sizes.menu), double(sizes.across()),
            double(sizes.down())};
}

void WebWindow::applyRect() {
    setStyle(frame_, "left", px(rect_.left));
    setStyle(frame_, "top", px(rect_.top));
    setStyle(frame_, "width", px(rect_.width));
    setStyle(frame_, "height", px(rect_.height));
}

void WebWindow::setRect(Rect rect) {
    rect = {std::round(rect.left), std::round(rect.top), std::round(rect.width), std::round(rect.height)};
    if (rect == rect_) return;
    const bool resized = rect.width != rect_.width || rect.height != rect_.height;
    rect_ = rect;
    applyRect();
    if (resized) events_.resized();
}

void WebWindow::startDrag(val event, int edges) {
    drag_ = Drag{event["clientX"].as<double>(), event["clientY"].as<double>(), rect_, edges};
    event["currentTarget"].call<void>("setPointerCapture", event["pointerId"]);
}

void WebWindow::drag(val event) {
    if (!drag_) return;
    const double dx = event["clientX"].as<double>() - drag_->x, dy = event["clientY"].as<double>() - drag_->y;
    const Rect& from = drag_->from;
    const double smallestHeight = frameAllowance().height;
    Rect to = from;
    const Rect shown = platform_.visibleArea();
    if (drag_->edges == moves) {
        // The title bar stays on the desktop, where it can be taken hold of again.
        const double lowest = shown.top + shown.height - frameAllowance().top * shrink_;
        const double grip = std::min(from.width * shrink_, keptWidth);
        to.left = std::clamp(from.left + dx, shown.left + grip - from.width * shrink_,
                             std::max(shown.left, shown.left + shown.width - grip));
        to.top = std::clamp(from.top + dy, shown.top, std::max(lowest, shown.top));
    }
    if (drag_->edges & LeftEdge) {
        to.left = std::min(from.left + dx, from.left + from.width - smallestWidth);
        to.width = from.left + from.width - to.left;
    }
    if (drag_->edges & RightEdge) to.width = std::max(smallestWidth, from.width + dx);
    if (drag_->edges & TopEdge) {
        to.top =
            std::clamp(from.top + dy, std::min(shown.top, from.top), from.top + from.height - smallestHeight);
        to.height = from.top + from.height - to.top;
    }
    if (drag_->edges & BottomEdge) to.height = std::max(smallestHeight, from.height + dy);
    setRect(to);
}

void WebWindow::toggleMaximised() {
    if (maximised_)
        restore();
    else
        maximise();
}

void WebWindow::maximise() {
    restored_ = rect_;
    maximised_ = true;
    frame_["classList"].call<void>("add", std::string("maximised"));
    if (!maximiseButton_.isNull()) setAttribute(maximiseButton_, "aria-label", std::string("Restore"));
    setRect(platform_.visibleArea());
}

void WebWindow::restore() {
    maximised_ = false;
    frame_["classList"].call<void>("remove", std::string("maximised"));
    if (!maximiseButton_.isNull()) setAttribute(maximiseButton_, "aria-label", std::string("Maximise"));
    setRect(keptOnDesktop(restored_));
}

// Only the task bar's button is left; a minimised window tells the size of a bare title bar.
void WebWindow::minimise() {
    minimised_ = true;
    setHidden(frame_, true);
    platform_.deactivate(*this);
    events_.resized();
}

void WebWindow::fromTaskbar() {
    if (!minimised_ && frame_["classList"].call<bool>("contains", std::string("active"))) return minimise();
    show();
}

void WebWindow::show() {
    if (!shown_) {
        shown_ = true;
        fitShrink();
        const Rect shown = platform_.visibleArea();
        rect_.left = std::max(shown.left, std::round(shown.left + (shown.width - rect_.width * shrink_) / 2));
        rect_.top = std::max(shown.top, std::round(shown.top + (shown.height - rect_.height * shrink_) / 2));
        applyRect();
        // Where its design is too big for the desktop, the window starts as big as the desktop is.
        if (design_.border == BorderStyle::Sizable && keptOnDesktop(rect_) != rect_) maximise();
        setHidden(frame_, false);
        if (!taskButton_.isNull()) setHidden(taskButton_, false);
        platform_.activate(*this);
        // The control first in tab order has the focus from the moment the window appears.
        focusFirst();
        return;
    }
    const bool wasMinimised = std::exchange(minimised_, false);
    setHidden(frame_, false);
    platform_.activate(*this);
    if (lastFocus_.isNull())
        focusFirst();
    else
        focusInPlace(lastFocus_);
    if (wasMinimised) events_.resized();
}

void WebWindow::focusFirst() {
    const std::size_t first = firstFocus(design_);
    if (first == noControl) return;
    Control& found = controls_[first];
    if (found.textBox)
        found.textBox->focus();
    else
        focusInPlace(found.element);
}

void WebWindow::keyDown(val event) {
    if (event["defaultPrevented"].as<bool>()) return; // a control has answered the key already
    const std::u16string key = event["key"].as<std::u16string>();
    const bool ctrl = event["ctrlKey"].as<bool>(), alt = event["altKey"].as<bool>();
    altAlone_ = key == u"Alt";
    if (alt && !ctrl && key.size() == 1) {
        const char16_t letter = asciiLower(key[0]);
        if (menuBar_ && menuBar_->openByAccessKey(letter)) return event.call<void>("preventDefault");
        for (auto& [button, accessKey] : buttons_) {
            if (accessKey != letter) continue;
            event.call<void>("preventDefault");
            button.call<void>("focus");
            button.call<void>("click");
            return;
        }
    }
    if (key == u"F10" && f10ChoosesMenuBar(event["shiftKey"].as<bool>(), ctrl, alt) && menuBar_) {
        event.call<void>("preventDefault");
        menuBar_->enterBar();
    } else if (keyName(key, event["code"].as<std::u16string>()) == KeyEvent::Name::Tab && !alt && !ctrl) {
        moveFocus(event);
    }
}

// Alt pressed and let go alone chooses the menu bar, as on the desktop.
void WebWindow::keyUp(val event) {
    if (event["key"].as<std::u16string>() != u"Alt" || !std::exchange(altAlone_, false) || !menuBar_) return;
    event.call<void>("preventDefault");
    menuBar_->enterBar();
}

// Tab and Shift+Tab go round the window's controls in tab order, never out of the window.
void WebWindow::moveFocus(val event) {
    val active = document()["activeElement"];
    std::size_t from = noControl;
    for (std::size_t i = 0; i < controls_.size(); ++i)
        if (controls_[i].element == active) from = i;
    const std::size_t next = nextFocus(design_, from, event["shiftKey"].as<bool>());
    if (next == noControl) return;
    event.call<void>("preventDefault");
    controls_[next].element.call<void>("focus");
}

void WebWindow::setActive(bool active) {
    frame_["classList"].call<void>("toggle", std::string("active"), active);
    if (!taskButton_.isNull())
        setAttribute(taskButton_, "aria-pressed", std::string(active ? "true" : "false"));
}

void WebWindow::setLayer(int layer) { setStyle(frame_, "z-index", std::to_string(layer)); }

// Turned, shrunk, or partly covered by a keyboard: a maximised window fills what is seen of the desktop, any
// other stays wholly on it.
void WebWindow::desktopResized() {
    if (maximised_) return setRect(platform_.visibleArea());
    if (!shown_) return;
    fitShrink();
    setRect(keptOnDesktop(rect_));
}

// The room that a finger needs beyond a window's edges to take hold of them, where the page is laid out for
// fingers (the stylesheet's --reach, which the frame's finger reach sets).
double WebWindow::reach() const { return laidOutForFingers() ? fingerReach(drawnFrame(design_)) : 0; }

// RECT where it is wholly on the seen desktop; otherwise moved and, if it must, made smaller to fit, with
// room around it to take hold of its edges.
Rect WebWindow::keptOnDesktop(Rect rect) const {
    const Rect shown = platform_.visibleArea();
    const double width = rect.width * shrink_, height = rect.height * shrink_;
    if (rect.left >= shown.left && rect.top >= shown.top && rect.left + width <= shown.left + shown.width &&
        rect.top + height <= shown.top + shown.height)
        return rect;
    const double margin = design_.border == BorderStyle::Sizable ? reach() : 0;
    const Rect room = {shown.left + margin, shown.top + margin, std::max(0.0, shown.width - 2 * margin),
                       std::max(0.0, shown.height - 2 * margin)};
    if (design_.border == BorderStyle::Sizable) {
        rect.width = std::max(std::min(rect.width, room.width), smallestWidth);
        rect.height = std::max(std::min(rect.height, room.height), frameAllowance().height);
    }
    rect.left =
        std::max(room.left, std::min(rect.left, std::floor(room.left + room.width - rect.width * shrink_)));
    rect.top =
        std::max(room.top, std::min(rect.top, std::floor(room.top + room.height - rect.height * shrink_)));
    return rect;
}

// A window whose size is fixed is drawn smaller, as one picture, where the seen desktop is narrower or
// lower than it.
void WebWindow::fitShrink() {
    if (design_.border == BorderStyle::Sizable) return;
    const Rect shown = platform_.visibleArea();
    const double shrink = std::min({1.0, shown.width / rect_.width, shown.height / rect_.height});
    if (shrink == shrink_ || shrink <= 0) return;
    shrink_ = shrink;
    setStyle(frame_, "--shrink", cssNumber(shrink_));
    setStyle(frame_, "transform", shrink_ < 1 ? "scale(" + cssNumber(shrink_) + ")" : "none");
}

Twips WebWindow::outerWidth() const { return scale_.twips(minimised_ ? minimisedWidth : int(rect_.width)); }

Twips WebWindow::outerHeight() const {
    return scale_.twips(minimised_ ? drawnFrame(design_).minimisedDown() : int(rect_.height));
}

ControlSize WebWindow::setControlSize(std::size_t control, Twips width, Twips height) {
    const Control& changed = controls_[control];
    const PixelBox box = scale_.box(changed.design->left, changed.design->top, width, height);
    place(changed, box);
    return {scale_.twips(std::max(box.width, 0)), scale_.twips(std::max(box.height, 0))};
}

void WebWindow::setControlCaption(std::size_t control, const std::u16string& caption) {
    const Control& changed = controls_[control];
    if (changed.design->kind == ControlKind::CommandButton) {
        changed.element.call<void>("replaceChildren");
        for (auto& [button, accessKey] : buttons_)
            if (button == changed.element) accessKey = appendCaption(button, caption);
    } else if (changed.design->kind == ControlKind::Label) {
        setText(changed.element, caption);
    }
}

const text::Text& WebWindow::setTextBoxText(std::size_t textBox, text::Text text) {
    TextBox& box = *controls_[textBox].textBox;
    box.setText(std::move(text));
    return box.text();
}

} // namespace forms::web
