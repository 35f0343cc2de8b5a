// A window's menu bar: its titles and their menus, opened by mouse and by keyboard as on the desktop.
#pragma once

#include "Dom.hpp"
#include "forms/core/Design.hpp"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace forms::web {

class MenuBar {
public:
    // Raises a menu item's Click, and a title's Click as its menu opens.
    using Clicked = std::function<void(const std::string& name)>;

    MenuBar(val parent, const std::vector<MenuDesign>& titles, Clicked clicked);

    // Alt with a title's access letter: opens its menu with the first item chosen. False for another letter.
    bool openByAccessKey(char16_t letter);
    // F10, or Alt pressed alone: the first title chosen, its menu still closed.
    void enterBar();

private:
    struct Item {
        const MenuDesign* design;
        val element;
        char16_t accessKey;
    };
    struct Title {
        const MenuDesign* design;
        val element, menu;
        char16_t accessKey;
        std::vector<Item> items; // separators included, with no element to choose
    };

    void open(std::size_t title, bool chooseFirst);
    void close(bool giveFocusBack);
    void choose(int item);
    void step(int by);
    void keyDown(val event);
    void activate(const Item& item);
    void remember();

    Clicked clicked_;
    val bar_;
    std::vector<Title> titles_;
    int open_ = -1, chosen_ = -1; // the open title, and the chosen item of its menu
    val focusBefore_ = val::null();
    Listeners listeners_;
    std::unique_ptr<Listeners> whileOpen_;
};

} // namespace forms::web
