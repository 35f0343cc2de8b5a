// What an input method's composition means as key presses. The user types into a composition a character
// at a time (an on-screen keyboard composes whole words; a desktop input method composes syllables or a
// dead key's accent), and the program hears each character as it is added: one key press for each
// character added at the composition's end, one Backspace for each taken off it. A change that is neither
// (a suggestion, an autocorrection, a conversion to other characters) is not typing and raises nothing.
#pragma once

#include <string>

namespace forms {

class Composition {
public:
    // A composition begins; `taken` is text already there that the input method takes back into it (an
    // autocorrection of the last word), usually none. It was typed already and raises nothing again.
    void start(std::u16string taken);

    // The composition now reads `now`: the codes of the key presses this change makes (8 for each
    // character taken off). Its commit is one more change, usually to what it already reads.
    std::u16string follow(std::u16string now);

    void end();
    bool active() const { return active_; }

private:
    std::u16string composed_;
    bool active_ = false;
};

} // namespace forms
