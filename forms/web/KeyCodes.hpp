// A page's key and input events in the program's own terms. Plain C++, so that they are tested without a
// browser.
#pragma once

#include "forms/core/Keys.hpp"

#include <string>
#include <string_view>

namespace forms::web {

// What a keydown event says of its key (KeyboardEvent's key and code, and its modifiers).
struct KeyDown {
    std::u16string key;
    std::u16string code;
    bool shift = false, ctrl = false, alt = false, meta = false, altGraph = false;
};

// The key as the core's key rules take it (forms/core/Keys.hpp).
KeyEvent keyEvent(const KeyDown& key);
// Which of the named keys a keydown's key and code say it is; Character for one that types a character.
KeyEvent::Name keyName(std::u16string_view key, std::u16string_view code);

// The codes of an input event that no handled keydown came with (an on-screen keyboard's keys, a character
// a dead key makes): a new paragraph or line is Enter, a deletion backwards Backspace, inserted text its
// characters; a replacement of text already there, and every other kind, nothing. Compositions are
// followed on their own (forms/core/Composition.hpp).
std::u16string inputCodes(std::string_view inputType, std::u16string_view data);

} // namespace forms::web
