// The codes of a key as Windows' US and German keyboards give them to a window, measured under Wine, with
// one exception: Ctrl+Backspace is 127 as on Windows itself, where Wine gives 8 (the Windows program mends
// that at its WM_CHAR).
#include "Keys.hpp"

#include <algorithm>

namespace forms {
namespace {

using Name = KeyEvent::Name;

bool isControlCharacter(char16_t unit) { return unit < 0x20 || unit == 0x7f; }

std::u16string printable(std::u16string text) {
    std::erase_if(text, isControlCharacter);
    return text;
}

std::u16string namedKeyCodes(Name name, bool ctrl, bool shift) {
    switch (name) {
    case Name::Enter:
        return !ctrl ? u"\r" : shift ? u"" : u"\n";
    case Name::Backspace:
        return ctrl ? u"\x7f" : u"\b";
    case Name::Tab:
        return ctrl ? u"" : u"\t";
    case Name::Escape:
        return u"\x1b";
    default:
        return {};
    }
}

// Ctrl with a character: a letter gives its place in the alphabet (by the key's place where the layout is
// not Latin), the characters from @ to ~ their low five bits (Ctrl+[ is Escape), Ctrl+Space a space, and the
// rest (digits, most punctuation) nothing. The numeric pad's characters stay themselves.
std::u16string controlCodes(const KeyEvent& key) {
    if (key.keypad) return printable(key.text);
    const char16_t typed = key.text.size() == 1 ? key.text[0] : 0;
    const char16_t small = asciiLower(typed);
    if (small >= u'a' && small <= u'z') return {char16_t(small - u'a' + 1)};
    if (key.letter >= u'a' && key.letter <= u'z') return {char16_t(key.letter - u'a' + 1)};
    if (typed == u' ') return key.shift ? std::u16string(1, u'\0') : u" ";
    if (typed >= u'@' && typed <= u'~' && typed != u'`') return {char16_t(typed & 0x1f)};
    return {};
}

} // namespace

std::u16string keyPressCodes(const KeyEvent& key) {
    if (key.meta) return {}; // the system's and the browser's shortcuts
    if (key.altGr) {         // Ctrl and Alt are part of AltGr, whichever the platform reports
        if (key.name != Name::Character) return namedKeyCodes(key.name, false, key.shift);
        return printable(key.text);
    }
    if (key.alt) return {}; // the menu's, and with Ctrl too where it is not AltGr
    if (key.name != Name::Character) return namedKeyCodes(key.name, key.ctrl, key.shift);
    if (key.ctrl) return controlCodes(key);
    return printable(key.text);
}

} // namespace forms
