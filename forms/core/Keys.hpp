// Which key press codes a key makes. The Windows program gets its codes from the system (WM_CHAR), so its
// keyboard is the reference; every other backend describes its key events as a KeyEvent and takes the
// codes from here.
#pragma once

#include "forms/core/Conventions.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace forms {

// A Latin capital as its small letter, as access keys and control-key letters are compared; anything else
// as it is.
constexpr char16_t asciiLower(char16_t unit) {
    return unit >= u'A' && unit <= u'Z' ? unit - u'A' + u'a' : unit;
}

// A key as it went down, in the program's own terms.
struct KeyEvent {
    // The keys that make their codes whatever they would type; every other key types its text.
    enum class Name : std::uint8_t {
        Character,
        Enter,
        Backspace,
        Tab,
        Escape,
        Other
    };
    Name name = Name::Character;
    // What the key types at its level, Shift and AltGr applied but not Ctrl or Alt: "q", "Q", "@", "€", both
    // halves of a surrogate pair; empty where it types nothing.
    std::u16string text{};
    // The Latin letter 'a' to 'z' that the key stands for on a US keyboard, where it has one: Ctrl with a key
    // of a layout that is not Latin gives the code of the letter at its place.
    char16_t letter = 0;
    bool shift = false, ctrl = false, alt = false, altGr = false, meta = false;
    bool keypad = false; // a key of the numeric pad
};

// One code per UTF-16 unit of what the key makes, none for a key that makes nothing.
std::u16string keyPressCodes(const KeyEvent& key);

// Ctrl+C's code, 3: a text box copies its selection before the program hears it, as the program's answer
// moves the caret to the end, which leaves no selection to copy.
constexpr bool copiesFirst(std::u16string_view codes) { return codes == u"\x03"; }

// Ctrl+Insert copies too, and makes no code. With Shift it copies nothing: Shift+Insert would paste, and the
// desktop's own text boxes leave Ctrl+Shift+Insert alone; with Alt it is the menu bar's.
constexpr bool insertCopies(bool shift, bool ctrl, bool alt) { return ctrl && !shift && !alt; }

// F10 alone chooses a window's menu bar, its menus still closed, as on Windows; Shift+F10 is the text box's
// context menu, and F10 with Ctrl or Alt is nobody's.
constexpr bool f10ChoosesMenuBar(bool shift, bool ctrl, bool alt) { return !shift && !ctrl && !alt; }

// Ctrl+A's code, 1, goes to the program as any other code does; after it, the text box selects its whole
// text where the platform's own text boxes do so. Ctrl+Shift+A makes the same code and selects nothing.
constexpr bool selectsAllAfter(const KeyEvent& key, std::u16string_view codes, const Conventions& platform) {
    return platform.selectAllAfterCtrlA && codes == u"\x01" && !key.shift;
}

} // namespace forms
