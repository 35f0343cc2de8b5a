// Look-ups into window designs.
#include "Design.hpp"

namespace forms {
namespace {

// Searches depth first: an item is compared before its own items, and those before its next
// sibling, so the first match in that order wins. The result points into `menus` and lasts only
// while they stay unchanged.
const MenuDesign* findIn(const std::vector<MenuDesign>& menus, std::string_view name) {
    for (const MenuDesign& menu : menus) {
        if (menu.name == name) return &menu;
        if (const MenuDesign* found = findIn(menu.items, name)) return found;
    }
    return nullptr;
}

} // namespace

const ControlDesign* findControl(const WindowDesign& design, std::string_view name) {
    for (const ControlDesign& control : design.controls)
        if (control.name == name) return &control;
    return nullptr;
}

const MenuDesign* findMenuItem(const WindowDesign& design, std::string_view name) {
    return findIn(design.menu, name);
}

} // namespace forms
