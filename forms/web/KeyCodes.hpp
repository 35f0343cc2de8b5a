// A page's key events to the character codes that the desktop programs raise. Plain C++, so that the rules
// are tested without a browser.
#pragma once

#include <string>
#include <string_view>

namespace forms::web {

// What a keydown event says of its key (KeyboardEvent's key and code, and its modifiers).
struct KeyDown {
    std::u16string key;
    std::u16string code;
    bool ctrl = false, alt = false, meta = false, altGraph = false;
};

// The codes that the key raises, one per UTF-16 unit; none for a key that makes no character. Windows'
// keyboard tables are the reference: Ctrl with a letter gives 1 to 26 whatever the layout, Ctrl+Enter 10,
// Ctrl+Backspace 127, Ctrl+Tab nothing, and AltGr characters are characters.
std::u16string keyCodes(const KeyDown& key);

// The codes of an input event that no handled keydown came with (an on-screen keyboard's keys, a character
// a dead key makes): a new paragraph or line is Enter, a deletion backwards Backspace, inserted text its
// characters; a replacement of text already there, and every other kind, nothing. Compositions are
// followed on their own (forms/Composition.hpp).
std::u16string inputCodes(std::string_view inputType, std::u16string_view data);

} // namespace forms::web
