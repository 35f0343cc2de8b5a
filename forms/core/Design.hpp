// Window, menu and control designs as plain data, in the units they were designed in: twips, points, RGB.
#pragma once

#include "Units.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace forms {

struct Rgb {
    unsigned char red, green, blue;
    bool operator==(const Rgb&) const = default;
};

struct Font {
    std::u16string name;
    float points;
    bool bold;
    bool italic;
};

// One file of a picture: the picture at one size, square or at its own proportions.
struct PictureFile {
    std::string
        name;   // among the program's pictures: in the page's folder, in Qt's resources under :/pictures/
    int pixels; // its width
};

// A picture that a program ships, as the program describes it to the runtime; designs point at it.
struct Picture {
    std::string what;               // how a failure to load it names it
    int width = 0, height = 0;      // in pixels at 96 DPI, as it shows on a window or a picture control
    std::vector<PictureFile> files; // the sizes it comes in, smallest first: its own among them
    int resource = 0;               // its number among a Windows program's resources
    bool icon = false;            // an icon (a Windows icon group): drawn at the size asked from its nearest
                                  //   image, and the only kind of picture a window takes as its icon; else a
                                  //   JPEG, kept whole (a Windows program's raw data)
    std::u16string description{}; // what it shows, for screen readers; empty for decoration
};

enum class ControlKind {
    TextBox,
    Label,
    Picture,
    Line,
    CommandButton,
};

enum class Alignment {
    Left,
    Right,
    Center,
};

struct LineEnds {
    Twips x1, y1, x2, y2;
};

struct ControlDesign {
    std::string name;
    ControlKind kind;
    std::u16string text{}; // a text box's text, a label's or button's caption
    Twips left = 0, top = 0, width = 0, height = 0;
    LineEnds line{};                // where a line runs; lines only
    std::optional<Rgb> foreColor{}; // none: the platform's default
    std::optional<Font> font{};     // none: the window's font, or the platform's where the window has none
    Alignment alignment = Alignment::Left;
    bool transparent = false;         // a label draws its text only; else it fills with the button face
    int tabIndex = 0;                 // order of focus among the controls that take it
    const Picture* picture = nullptr; // what a picture control shows
    bool multiLine = false;           // text boxes: several lines,
    bool scrollBars = false;          //   both scroll bars, lines never wrapped,
    bool locked = false;              //   the user cannot change the text, but can move the caret and select
};

// A menu title or item; its caption marks the access key with '&', and "-" makes a separator.
struct MenuDesign {
    std::string name;
    std::u16string caption;
    std::vector<MenuDesign> items{};
};

enum class BorderStyle {
    Sizable,         // a resizable frame with the usual title-bar buttons
    FixedToolWindow, // not resizable, a slim title bar, not in the taskbar
};

struct WindowDesign {
    std::string name;
    std::u16string caption{};
    BorderStyle border = BorderStyle::Sizable;
    bool controlBox = true; // the control menu and the title bar's buttons
    bool showInTaskbar = true;
    const Picture* icon = nullptr;    // an icon picture, in the title bar and the taskbar
    const Picture* picture = nullptr; // background, drawn at the client area's top left at its own size
    Twips clientWidth = 0, clientHeight = 0;
    std::optional<Font> font{}; // none: the platform's default
    std::vector<MenuDesign> menu{};
    std::vector<ControlDesign> controls{}; // from the frontmost to the rearmost
};

// A caption as it reads: '&' marks the next character as its access key and is not shown, "&&" shows one
// '&' (a trailing '&' shows as it is). Only the first mark makes the access key.
struct Caption {
    std::u16string shown;
    std::size_t accessKeyAt = std::u16string::npos; // where the access key stands in `shown`, if anywhere

    // The access key in lower case, as keys are compared with it; 0 where there is none.
    char16_t accessKey() const;
};
Caption readCaption(std::u16string_view caption);

// A menu item whose caption is "-" is a separator line.
bool isSeparator(const MenuDesign& item);

// The pictures a window shows: its icon, its background and its picture controls' (none left out).
std::vector<const Picture*> picturesOf(const WindowDesign& design);

// Look-ups by name; null where the design has no such control or menu item.
const ControlDesign* findControl(const WindowDesign& design, std::string_view name);
const MenuDesign* findMenuItem(const WindowDesign& design, std::string_view name);

// The font a control is drawn in: its own, else its window's; null where neither names one, which means the
// platform's default.
const Font* fontOf(const WindowDesign& window, const ControlDesign& control);

// Focus: text boxes and push buttons take it; the others (labels among them) never do. The tab order is the
// controls that take the focus by tab index, the design's order where two are equal; its first has the
// focus when the window is first shown.
bool takesFocus(const ControlDesign& control);
std::vector<std::size_t> tabOrder(const WindowDesign& design); // places in the design's controls
std::size_t firstFocus(const WindowDesign& design);            // noControl where none takes the focus
// Where Tab (Shift+Tab: `back`) goes from the control at `from`: round the tab order, never out of the
// window; from a control outside it, to the first. noControl where none takes the focus.
std::size_t nextFocus(const WindowDesign& design, std::size_t from, bool back);
// Controls by tab index, the given order kept where two are equal.
void sortByTabIndex(std::vector<const ControlDesign*>& controls);

// What the runtime can build, whichever backend builds it: its text box is the text view, which always
// shows several lines with both scroll bars and takes no typing of its own (its handlers answer the keys),
// and a window's icon is an icon. Throws std::runtime_error naming the first control or window that asks
// for something else, and what the runtime cannot build of it.
void requireBuildable(const WindowDesign& design);
// Where a control stands in its design's controls, the place a native window knows it by; noControl where
// the design has no control of that name.
inline constexpr std::size_t noControl = static_cast<std::size_t>(-1);
std::size_t controlIndex(const WindowDesign& design, std::string_view name);

} // namespace forms
