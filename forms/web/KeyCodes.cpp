// Key events to character codes, as Windows' keyboard tables give them.
#include "KeyCodes.hpp"

#include "forms/Utf16.hpp"

#include <algorithm>

namespace forms::web {
namespace {

// A key that types one character, as opposed to a named key such as "ArrowLeft", "Dead" or "F1".
bool isCharacter(const std::u16string& key) {
    return key.size() == 1 || (key.size() == 2 && isHighSurrogate(key[0]));
}

bool isLatinLetter(char16_t unit) { return asciiLower(unit) >= u'a' && asciiLower(unit) <= u'z'; }

// Ctrl with a character: a letter gives its place in the alphabet, taken from the key's place on the
// keyboard where the layout is not Latin; a few punctuation keys give the remaining control codes.
std::u16string controlCode(const KeyDown& key) {
    if (isCharacter(key.key) && isLatinLetter(key.key[0]))
        return {char16_t(asciiLower(key.key[0]) - u'a' + 1)};
    if (key.code.size() == 4 && key.code.starts_with(u"Key") && isLatinLetter(key.code[3]))
        return {char16_t(asciiLower(key.code[3]) - u'a' + 1)};
    if (key.key == u" ") return u" ";
    if (key.key == u"[") return u"\x1b";
    if (key.key == u"\\") return u"\x1c";
    if (key.key == u"]") return u"\x1d";
    if (key.key == u"^") return u"\x1e";
    if (key.key == u"_") return u"\x1f";
    return {};
}

} // namespace

std::u16string keyCodes(const KeyDown& key) {
    if (key.meta) return {};
    const bool altGr = key.altGraph || (key.ctrl && key.alt);
    if (!altGr) {
        if (key.key == u"Enter") return key.alt ? u"" : key.ctrl ? u"\n" : u"\r";
        if (key.key == u"Backspace") return key.alt ? u"" : key.ctrl ? u"\x7f" : u"\b";
        if (key.key == u"Tab") return key.alt || key.ctrl ? u"" : u"\t";
        if (key.key == u"Escape") return key.alt ? u"" : u"\x1b";
    }
    if (!isCharacter(key.key)) return {};
    if (altGr) {
        std::u16string units = key.key;
        std::erase_if(units, [](char16_t unit) { return unit < 0x20; });
        return units;
    }
    if (key.alt) return {};
    if (key.ctrl) return controlCode(key);
    return key.key;
}

std::u16string inputCodes(std::string_view inputType, std::u16string_view data) {
    if (inputType == "insertText") return std::u16string(data);
    if (inputType == "insertParagraph" || inputType == "insertLineBreak") return u"\r";
    if (inputType == "deleteContentBackward") return u"\b";
    return {};
}

} // namespace forms::web
