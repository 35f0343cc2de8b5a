// The menu bar: titles that open their menus, items chosen by mouse, arrows or access letters.
#include "MenuBar.hpp"

#include "forms/core/Keys.hpp"

#include <stdexcept>

namespace forms::web {
namespace {

// Changes only what the page shows; `open_` and `chosen_` are left to the caller, which must set
// them to match.
void setOpen(val title, val menu, bool open) {
    setAttribute(title, "aria-expanded", std::string(open ? "true" : "false"));
    title["classList"].call<void>("toggle", std::string("open"), open);
    setHidden(menu, !open);
}

} // namespace

// The titles and items keep pointers into `titles`, so that vector must outlive the bar,
// unchanged. Listeners are added in a second loop, once `titles_` has stopped growing, and capture
// indices.
MenuBar::MenuBar(val parent, const std::vector<MenuDesign>& titles, Clicked clicked)
    : clicked_(std::move(clicked)), bar_(element("div", "menubar", parent)) {
    setAttribute(bar_, "role", std::string("menubar"));
    for (const MenuDesign& design : titles) {
        val wrap = element("div", "menu-wrap", bar_);
        setAttribute(wrap, "role", std::string("none"));
        Title title{&design, element("div", "menu-title", wrap), element("div", "menu", wrap), 0, {}};
        setAttribute(title.element, "role", std::string("menuitem"));
        setAttribute(title.element, "aria-haspopup", std::string("menu"));
        setAttribute(title.element, "aria-expanded", std::string("false"));
        // Lets a script or a press focus the element, as `open` and `choose` need, while keeping
        // it out of the Tab order.
        setAttribute(title.element, "tabindex", std::string("-1"));
        title.accessKey = appendCaption(title.element, design.caption);
        setAttribute(title.menu, "role", std::string("menu"));
        setAttribute(title.menu, "aria-label", readCaption(design.caption).shown);
        setHidden(title.menu, true);
        for (const MenuDesign& item : design.items) {
            if (!item.items.empty())
                throw std::runtime_error("cannot create the menu " + item.name +
                                         ": menus nest one level here");
            if (isSeparator(item)) {
                val line = element("div", "menu-separator", title.menu);
                setAttribute(line, "role", std::string("separator"));
                // Kept in the list so that indices cover every design entry; its key of 0 matches
                // no letter.
                title.items.push_back({&item, line, 0});
                continue;
            }
            val entry = element("div", "menu-item", title.menu);
            setAttribute(entry, "role", std::string("menuitem"));
            setAttribute(entry, "tabindex", std::string("-1"));
            title.items.push_back({&item, entry, appendCaption(entry, item.caption)});
        }
        titles_.push_back(std::move(title));
    }

    for (std::size_t i = 0; i < titles_.size(); ++i) {
        Title& title = titles_[i];
        // The press comes before the browser moves the focus to the title. By the click the title
        // would have it, and `remember` ignores elements of the bar.
        listeners_.on(title.element, "pointerdown", [this](val) { remember(); });
        listeners_.on(title.element, "click", [this, i](val) {
            if (open_ == int(i))
                close(true);
            else
                open(i, false);
        });
        listeners_.on(title.element, "pointerenter", [this, i](val) {
            if (open_ >= 0 && open_ != int(i)) open(i, false);
        });
        for (std::size_t j = 0; j < title.items.size(); ++j) {
            if (isSeparator(*title.items[j].design)) continue;
            // Only `j` is captured: `choose` takes the title from `open_`, which holds because a
            // hidden menu gets no pointer events.
            listeners_.on(title.items[j].element, "pointerenter", [this, j](val) { choose(int(j)); });
            listeners_.on(title.items[j].element, "click",
                          [this, i, j](val) { activate(titles_[i].items[j]); });
        }
    }
    listeners_.on(bar_, "keydown", [this](val event) { keyDown(event); });
    // Focus gone elsewhere, by a click outside or by the keyboard: the menu closes.
    listeners_.on(bar_, "focusout", [this](val event) {
        // Null when the focus goes to no element. Moves between titles and items stay inside the
        // bar and close nothing; otherwise the focus is left where it went.
        val to = event["relatedTarget"];
        if (to.isNull() || !bar_.call<bool>("contains", to)) close(false);
    });
}

bool MenuBar::openByAccessKey(char16_t letter) {
    for (std::size_t i = 0; i < titles_.size(); ++i) {
        if (titles_[i].accessKey != asciiLower(letter)) continue;
        remember();
        open(i, true);
        return true;
    }
    return false;
}

// `close` forgets the remembered control, so it has to run before `remember`.
void MenuBar::enterBar() {
    if (titles_.empty()) return;
    close(false);
    remember();
    titles_.front().element.call<void>("focus");
}

// Where the focus goes back to when the menu closes: the control that had it before the menu took it.
void MenuBar::remember() {
    val active = document()["activeElement"];
    if (!active.isNull() && !bar_.call<bool>("contains", active)) focusBefore_ = active;
}

// `open_` and `chosen_` are set before `step`, which reads both. The title's Click is raised last,
// with its menu already showing, and again each time arrows or the pointer bring the menu back.
void MenuBar::open(std::size_t title, bool chooseFirst) {
    if (open_ >= 0 && open_ != int(title)) setOpen(titles_[open_].element, titles_[open_].menu, false);
    open_ = int(title);
    chosen_ = -1;
    setOpen(titles_[title].element, titles_[title].menu, true);
    if (chooseFirst)
        step(1);
    else
        titles_[title].element.call<void>("focus");
    clicked_(titles_[title].design->name);
}

// The state is cleared before the focus moves: `focus` fires focusout at once, whose handler calls
// `close(false)`, and that nested call must find nothing left to do.
void MenuBar::close(bool giveFocusBack) {
    if (open_ >= 0) setOpen(titles_[open_].element, titles_[open_].menu, false);
    open_ = chosen_ = -1;
    val back = std::exchange(focusBefore_, val::null());
    if (giveFocusBack && !back.isNull()) back.call<void>("focus");
}

void MenuBar::choose(int item) {
    chosen_ = item;
    titles_[open_].items[item].element.call<void>("focus");
}

// With nothing chosen it starts just outside the list, so 1 lands on the first item and -1 on the
// last. With 4 items, 1 from item 3 gives (3 + 1 + 4) % 4 = 0. Separators are skipped, and `count`
// tries end the search in a menu that is empty or has only separators.
void MenuBar::step(int by) {
    const std::vector<Item>& items = titles_[open_].items;
    const int count = int(items.size());
    int at = chosen_ < 0 ? (by > 0 ? -1 : count) : chosen_;
    for (int tried = 0; tried < count; ++tried) {
        at = (at + by + count) % count;
        if (!isSeparator(*items[at].design)) return choose(at);
    }
}

// The menu is closed and the focus returned before the Click is raised, so a focus that the
// handler sets is not overridden.
void MenuBar::activate(const Item& item) {
    const std::string name = item.design->name;
    close(true);
    clicked_(name);
}

void MenuBar::keyDown(val event) {
    const std::u16string key = event["key"].as<std::u16string>();
    int title = open_;
    // With no menu open, the focused title is the one the key applies to.
    for (std::size_t i = 0; title < 0 && i < titles_.size(); ++i)
        if (document()["activeElement"] == titles_[i].element) title = int(i);
    if (title < 0) return;
    // From here every key is swallowed, even one that no branch below answers.
    event.call<void>("preventDefault");
    event.call<void>("stopPropagation");
    const bool inMenu = open_ >= 0;
    const int count = int(titles_.size());
    if (key == u"Escape") {
        if (!inMenu) return close(true);
        // Not `close`, which would forget the control to return to: the first Escape goes back to
        // the title, a second leaves the bar.
        setOpen(titles_[title].element, titles_[title].menu, false);
        open_ = chosen_ = -1;
        titles_[title].element.call<void>("focus");
    } else if (key == u"ArrowDown" || key == u"ArrowUp") {
        if (!inMenu) return open(title, true);
        step(key == u"ArrowDown" ? 1 : -1);
    } else if (key == u"Home" || key == u"End") {
        if (!inMenu) return;
        // Makes `step` start from outside the list, so Home finds the first item that is no
        // separator and End the last.
        chosen_ = -1;
        step(key == u"Home" ? 1 : -1);
    } else if (key == u"ArrowLeft" || key == u"ArrowRight") {
        // Wraps at both ends: of 3 titles, left from 0 gives (0 - 1 + 3) % 3 = 2.
        const int next = (title + (key == u"ArrowRight" ? 1 : -1) + count) % count;
        if (inMenu) return open(next, true);
        titles_[next].element.call<void>("focus");
    } else if (key == u"Enter" || key == u" ") {
        if (!inMenu) return open(title, true);
        if (chosen_ >= 0) activate(titles_[title].items[chosen_]);
    } else if (key == u"Tab" || key == u"Alt" || key == u"F10") {
        close(true);
    } else if (key.size() == 1 && !event["ctrlKey"].as<bool>()) {
        // Access keys are stored in lower case, so "S" and "s" both match; the first item with the
        // letter wins.
        const char16_t letter = asciiLower(key[0]);
        if (!inMenu) {
            openByAccessKey(letter);
            return;
        }
        for (const Item& item : titles_[title].items)
            if (item.accessKey && item.accessKey == letter) return activate(item);
    }
}

} // namespace forms::web
