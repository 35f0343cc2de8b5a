// Look-ups into window designs, and how their captions read.
#include "Design.hpp"

#include "Keys.hpp"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace forms {
namespace {

// Goes down into an item's own items before moving to its next sibling; where a name occurs twice,
// the first in that order is found. The pointer leads into the given vectors.
const MenuDesign* findIn(const std::vector<MenuDesign>& menus, std::string_view name) {
    for (const MenuDesign& menu : menus) {
        if (menu.name == name) return &menu;
        if (const MenuDesign* found = findIn(menu.items, name)) return found;
    }
    return nullptr;
}

} // namespace

char16_t Caption::accessKey() const {
    // Without an access key the position is npos, which is below no size, so the test fails and 0
    // comes back.
    return accessKeyAt < shown.size() ? asciiLower(shown[accessKeyAt]) : u'\0';
}

Caption readCaption(std::u16string_view caption) {
    Caption read;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        // A trailing '&' has nothing after it to mark, fails the second test and is copied as it
        // stands.
        if (caption[i] == u'&' && i + 1 < caption.size()) {
            ++i;
            // The position is taken before the character is appended, so it indexes `shown`, not
            // the raw caption: "Save && E&xit" reads "Save & Exit" with the key at 8. A later mark
            // is dropped from the text but changes nothing else.
            if (caption[i] != u'&' && read.accessKeyAt == std::u16string::npos)
                read.accessKeyAt = read.shown.size();
        }
        read.shown += caption[i];
    }
    return read;
}

bool isSeparator(const MenuDesign& item) { return item.caption == u"-"; }

const ControlDesign* findControl(const WindowDesign& design, std::string_view name) {
    const std::size_t index = controlIndex(design, name);
    // The result points into the design's own vector, so it must not outlive the design or a
    // change to its controls.
    return index == noControl ? nullptr : &design.controls[index];
}

std::size_t controlIndex(const WindowDesign& design, std::string_view name) {
    for (std::size_t index = 0; index < design.controls.size(); ++index)
        if (design.controls[index].name == name) return index;
    return noControl;
}

const MenuDesign* findMenuItem(const WindowDesign& design, std::string_view name) {
    return findIn(design.menu, name);
}

const Font* fontOf(const WindowDesign& window, const ControlDesign& control) {
    if (control.font) return &*control.font;
    return window.font ? &*window.font : nullptr;
}

std::vector<const Picture*> picturesOf(const WindowDesign& design) {
    std::vector<const Picture*> pictures;
    // Null pointers are skipped, but a picture used in several places is listed once for each use.
    for (const Picture* picture : {design.icon, design.picture})
        if (picture) pictures.push_back(picture);
    for (const ControlDesign& control : design.controls)
        if (control.picture) pictures.push_back(control.picture);
    return pictures;
}

bool takesFocus(const ControlDesign& control) {
    return control.kind == ControlKind::TextBox || control.kind == ControlKind::CommandButton;
}

// Moves a control forward only past a strictly greater index, so equal ones never swap: indexes 2,
// 0, 2 become 0, 2, 2 with the two 2s in their given order.
void sortByTabIndex(std::vector<const ControlDesign*>& controls) {
    // A few controls: a stable insertion, which also keeps the Windows program small.
    for (std::size_t sorted = 1; sorted < controls.size(); ++sorted)
        for (std::size_t at = sorted; at > 0 && controls[at]->tabIndex < controls[at - 1]->tabIndex; --at)
            std::swap(controls[at], controls[at - 1]);
}

std::vector<std::size_t> tabOrder(const WindowDesign& design) {
    std::vector<const ControlDesign*> focusable;
    for (const ControlDesign& control : design.controls)
        if (takesFocus(control)) focusable.push_back(&control);
    sortByTabIndex(focusable);
    // The sort moved pointers, not controls, so each still points into the design's contiguous
    // array, and subtracting the array's start gives the control's place there.
    std::vector<std::size_t> order;
    order.reserve(focusable.size());
    for (const ControlDesign* control : focusable)
        order.push_back(std::size_t(control - design.controls.data()));
    return order;
}

std::size_t firstFocus(const WindowDesign& design) {
    const std::vector<std::size_t> order = tabOrder(design);
    return order.empty() ? noControl : order.front();
}

std::size_t nextFocus(const WindowDesign& design, std::size_t from, bool back) {
    const std::vector<std::size_t> order = tabOrder(design);
    if (order.empty()) return noControl;
    const auto at = std::find(order.begin(), order.end(), from);
    // Also the way in when nothing has the focus yet: noControl is in no tab order, so it leads to
    // the first control, even with `back`.
    if (at == order.end()) return order.front();
    const std::size_t count = order.size();
    // Going back adds count - 1 instead of subtracting 1, which would wrap the unsigned place
    // below zero. With three controls, back from the first is (0 + 2) % 3 = 2, and forward from
    // the last is (2 + 1) % 3 = 0. A lone control leads to itself.
    return order[(std::size_t(at - order.begin()) + (back ? count - 1 : 1)) % count];
}

namespace {

// What a text box asks for that the runtime's one text box, the text view, cannot be; null where nothing.
const char* unbuildable(const ControlDesign& box) {
    // The order of the tests decides which lack is named when a box has several.
    if (!box.multiLine) return "no single-line text box";
    if (!box.scrollBars) return "no text box without scroll bars";
    if (!box.locked) return "no text box that takes typing of its own";
    return nullptr;
}

} // namespace

void requireBuildable(const WindowDesign& design) {
    // A window without an icon passes; one whose picture is not flagged as an icon is refused
    // before its controls are looked at.
    if (design.icon && !design.icon->icon)
        throw std::runtime_error("cannot create the window " + design.name + ": " + design.icon->what +
                                 " is no icon");
    for (const ControlDesign& control : design.controls) {
        // Only text boxes carry requirements; the other kinds pass unchecked.
        const char* missing = control.kind == ControlKind::TextBox ? unbuildable(control) : nullptr;
        if (!missing) continue;
        // For a single-line box B in window W this reads "cannot create the text box W.B: the
        // runtime builds no single-line text box".
        std::string what = "cannot create the text box ";
        what.append(design.name).append(1, '.').append(control.name);
        throw std::runtime_error(what.append(": the runtime builds ").append(missing));
    }
}

} // namespace forms
