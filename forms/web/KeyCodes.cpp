// KeyboardEvent's names for keys, and input events, in the program's own terms.
#include "KeyCodes.hpp"

#include "forms/core/Utf16.hpp"

namespace forms::web {
namespace {

// A key that types one character, as opposed to a named key such as "ArrowLeft", "Dead" or "F1".
bool isCharacter(std::u16string_view key) {
    return key.size() == 1 || (key.size() == 2 && isHighSurrogate(key[0]));
}

// "KeyA" to "KeyZ": the letter's place on a US keyboard, whatever the layout types there.
char16_t letterAt(const std::u16string& code) {
    if (code.size() != 4 || !code.starts_with(u"Key")) return 0;
    const char16_t letter = asciiLower(code[3]);
    return letter >= u'a' && letter <= u'z' ? letter : 0;
}

} // namespace

// WebKitGTK calls Shift+Tab "Unidentified" (X's keysym for it is ISO_Left_Tab); its code still says Tab.
KeyEvent::Name keyName(std::u16string_view key, std::u16string_view code) {
    using Name = KeyEvent::Name;
    if (key == u"Enter") return Name::Enter;
    if (key == u"Backspace") return Name::Backspace;
    if (key == u"Tab" || (key == u"Unidentified" && code == u"Tab")) return Name::Tab;
    if (key == u"Escape") return Name::Escape;
    return isCharacter(key) ? Name::Character : Name::Other;
}

KeyEvent keyEvent(const KeyDown& key) {
    const KeyEvent::Name name = keyName(key.key, key.code);
    return {.name = name,
            .text = name == KeyEvent::Name::Character ? key.key : u"",
            .letter = letterAt(key.code),
            .shift = key.shift,
            .ctrl = key.ctrl,
            .alt = key.alt,
            .altGr = key.altGraph,
            .meta = key.meta,
            .keypad = key.code.starts_with(u"Numpad")};
}

std::u16string inputCodes(std::string_view inputType, std::u16string_view data) {
    if (inputType == "insertText") return std::u16string(data);
    if (inputType == "insertParagraph" || inputType == "insertLineBreak") return u"\r";
    if (inputType == "deleteContentBackward") return u"\b";
    return {};
}

} // namespace forms::web
