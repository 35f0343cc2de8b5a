// The letter cycle's three key rules over Module1's cycle position.
#include "LetterCycle.hpp"

#include "Module1.hpp"

#include <array>
#include <string_view>

namespace letterCycle {
namespace {

constexpr char16_t backspace = 8;
constexpr char16_t enter = 13;
constexpr std::array<char16_t, 7> entries{u'g', u'r', u'o', u'm', u'f', u'!', u' '};
constexpr std::int16_t lastPosition = entries.size() - 1;

} // namespace

void reset() { Module1::intNextLetter = 0; }

void keyPress(char16_t code, TextAccess& text) {
    using Module1::intNextLetter;
    if (code == backspace) {
        const text::Text& current = text.text();
        // Backspace on an empty text leaves the cycle position alone as well.
        if (current.empty()) return;
        text.setText(current.first(current.size() - 1));
        // Wraps from 0 to 6. After "gro" the position is 3; Backspace leaves "gr" and 2, so the
        // next typing key appends "o" again.
        intNextLetter = intNextLetter == 0 ? lastPosition : intNextLetter - 1;
    } else if (code == enter) {
        // The restart forgets the position before the break: a Backspace after Enter steps from 0
        // to 6, wherever the cycle stood earlier.
        text.setText(text.text() + u"\r\n");
        intNextLetter = 0;
    } else {
        text.setText(text.text() + std::u16string_view(&entries[intNextLetter], 1));
        intNextLetter = intNextLetter == lastPosition ? 0 : intNextLetter + 1;
    }
}

} // namespace letterCycle
