// Which codes a key makes: the Windows program's keyboard, measured under Wine with real X keys.
#include "forms/core/Keys.hpp"

#include <gtest/gtest.h>

// GCC 12 reports the text that a case leaves out as maybe uninitialised when the cases are copied; it is
// an empty string.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace {

using forms::KeyEvent;
using Name = KeyEvent::Name;

// One row of the table. The rows name only the fields that matter, and those left out keep
// KeyEvent's defaults; designated initialisers must also follow the order in which KeyEvent
// declares its fields, or the row does not compile.
struct Case {
    // Becomes part of the test's name through the lambda at the end of the table, so it must be
    // unique among the rows and hold only letters, digits and underscores, as GoogleTest requires.
    const char* name;
    // With Ctrl, an ASCII letter in text decides, whatever letter says: text a with letter q gives
    // 1. Where text is not ASCII, letter takes over: the Cyrillic U+0441 with letter c gives 3.
    // With no letter either, as for U+00E4, nothing is made.
    KeyEvent key;
    // UTF-16 units in order; empty means that the press makes no code at all. Code 0 is not the
    // same as that: Ctrl+Shift+Space makes one unit of value 0, spelled with a count because a
    // string built from a bare literal would end at its first null and be empty. U+1F600 takes two
    // units.
    std::u16string codes;
};

class KeyPressCodes : public testing::TestWithParam<Case> {};

// Ctrl brings a letter to its place in the alphabet, in either case: a gives 1 and Z gives 26, so
// h gives 8 as Backspace does and m gives 13 as Enter does. The bracket [ falls by 64 in the same
// way, from 91 to 27. AltGr wins over Ctrl and Alt: with all three set the euro sign still comes
// out, while Ctrl+Alt with a letter makes nothing. A keypad 1 stays a digit under Ctrl, where a 2
// that is not from the keypad makes nothing.
TEST_P(KeyPressCodes, AreTheWindowsPrograms) { EXPECT_EQ(forms::keyPressCodes(GetParam().key), GetParam().codes); }

// Named keys, then characters; each group plain, with Shift, Ctrl, Ctrl+Shift, Alt, Ctrl+Alt and AltGr.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyPressCodes,
    testing::Values(
        Case{"enter", {.name = Name::Enter}, u"\r"},
        Case{"shiftEnter", {.name = Name::Enter, .shift = true}, u"\r"},
        Case{"ctrlEnter", {.name = Name::Enter, .ctrl = true}, u"\n"},
        Case{"ctrlShiftEnterMakesNothing", {.name = Name::Enter, .shift = true, .ctrl = true}, u""},
        Case{"ctrlAltEnterMakesNothing", {.name = Name::Enter, .ctrl = true, .alt = true}, u""},
        Case{"altEnterIsTheMenus", {.name = Name::Enter, .alt = true}, u""},
        Case{"altGrEnter", {.name = Name::Enter, .altGr = true}, u"\r"},
        Case{"keypadEnter", {.name = Name::Enter, .keypad = true}, u"\r"},
        Case{"backspace", {.name = Name::Backspace}, u"\b"},
        Case{"shiftBackspace", {.name = Name::Backspace, .shift = true}, u"\b"},
        // Windows' own keyboards give 127 (Wine gives 8).
        Case{"ctrlBackspace", {.name = Name::Backspace, .ctrl = true}, u"\x7f"},
        Case{"ctrlAltBackspaceMakesNothing", {.name = Name::Backspace, .ctrl = true, .alt = true}, u""},
        Case{"altGrBackspace", {.name = Name::Backspace, .altGr = true}, u"\b"},
        Case{"tab", {.name = Name::Tab}, u"\t"},
        Case{"shiftTab", {.name = Name::Tab, .shift = true}, u"\t"},
        Case{"ctrlTabMakesNothing", {.name = Name::Tab, .ctrl = true}, u""},
        Case{"escape", {.name = Name::Escape}, u"\x1b"},
        Case{"ctrlShiftEscape", {.name = Name::Escape, .shift = true, .ctrl = true}, u"\x1b"},
        Case{"ctrlAltEscapeMakesNothing", {.name = Name::Escape, .ctrl = true, .alt = true}, u""},
        Case{"otherKeysMakeNothing", {.name = Name::Other, .text = u"\x7f"}, u""},

        Case{"letter", {.text = u"q", .letter = u'q'}, u"q"},
        Case{"shiftLetter", {.text = u"Q", .letter = u'q', .shift = true}, u"Q"},
        Case{"characterOutsideTheBmpGivesBothUnits", {.text = u"\U0001F600"}, u"\U0001F600"},
        Case{"controlCharactersOfAPlatformsTextAreDropped", {.text = u"\x1b"}, u""},
        Case{"ctrlLetter", {.text = u"a", .letter = u'a', .ctrl = true}, u"\x01"},
        Case{"ctrlShiftLetter", {.text = u"Z", .letter = u'z', .shift = true, .ctrl = true}, u"\x1a"},
        Case{"ctrlHIsBackspace", {.text = u"h", .letter = u'h', .ctrl = true}, u"\b"},
        Case{"ctrlMIsEnter", {.text = u"m", .letter = u'm', .ctrl = true}, u"\r"},
        Case{"ctrlGoesByTheLetterTypedOnALatinLayout", {.text = u"a", .letter = u'q', .ctrl = true}, u"\x01"},
        Case{"ctrlGoesByThePlaceOnACyrillicLayout", {.text = u"\u0441", .letter = u'c', .ctrl = true}, u"\x03"},
        Case{"ctrlSpace", {.text = u" ", .ctrl = true}, u" "},
        Case{"ctrlShiftSpace", {.text = u" ", .shift = true, .ctrl = true}, std::u16string(1, u'\0')},
        Case{"ctrlOpenBracket", {.text = u"[", .ctrl = true}, u"\x1b"},
        Case{"ctrlShiftOpenBrace", {.text = u"{", .shift = true, .ctrl = true}, u"\x1b"},
        Case{"ctrlBackslash", {.text = u"\\", .ctrl = true}, u"\x1c"},
        Case{"ctrlCloseBracket", {.text = u"]", .ctrl = true}, u"\x1d"},
        Case{"ctrlShiftAt", {.text = u"@", .shift = true, .ctrl = true}, std::u16string(1, u'\0')},
        Case{"ctrlShiftCaret", {.text = u"^", .shift = true, .ctrl = true}, u"\x1e"},
        Case{"ctrlShiftTilde", {.text = u"~", .shift = true, .ctrl = true}, u"\x1e"},
        Case{"ctrlShiftUnderscore", {.text = u"_", .shift = true, .ctrl = true}, u"\x1f"},
        Case{"ctrl2MakesNothing", {.text = u"2", .ctrl = true}, u""},
        Case{"ctrl6MakesNothing", {.text = u"6", .ctrl = true}, u""},
        Case{"ctrlGraveMakesNothing", {.text = u"`", .ctrl = true}, u""},
        Case{"ctrlSlashMakesNothing", {.text = u"/", .ctrl = true}, u""},
        Case{"ctrlShiftQuestionMarkMakesNothing", {.text = u"?", .shift = true, .ctrl = true}, u""},
        Case{"ctrlLetterOutsideAsciiMakesNothing", {.text = u"\u00e4", .ctrl = true}, u""},
        Case{"ctrlKeypadDigitIsTheDigit", {.text = u"1", .ctrl = true, .keypad = true}, u"1"},
        Case{"altLetterIsTheMenus", {.text = u"f", .letter = u'f', .alt = true}, u""},
        Case{"ctrlAltLetterMakesNothing", {.text = u"b", .letter = u'b', .ctrl = true, .alt = true}, u""},
        Case{"ctrlAltDigitMakesNothing", {.text = u"1", .ctrl = true, .alt = true}, u""},
        Case{"altGr", {.text = u"@", .letter = u'q', .altGr = true}, u"@"},
        Case{"altGrAsCtrlAltAndAltGr", {.text = u"\u20ac", .letter = u'e', .ctrl = true, .alt = true, .altGr = true},
             u"\u20ac"},
        Case{"metaMakesNothing", {.text = u"c", .letter = u'c', .meta = true}, u""},
        Case{"keyThatTypesNothing", {}, u""}),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

} // namespace
