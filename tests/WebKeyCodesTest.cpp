// The page's key events as the codes the desktop programs raise for the same keys.
#include "forms/web/KeyCodes.hpp"

#include <gtest/gtest.h>

namespace {

using forms::web::KeyDown;
using forms::web::keyCodes;

struct Case {
    const char* name;
    KeyDown key;
    std::u16string codes;
};

class WebKeyCodes : public testing::TestWithParam<Case> {};

TEST_P(WebKeyCodes, AreTheDesktopsCodes) { EXPECT_EQ(keyCodes(GetParam().key), GetParam().codes); }

INSTANTIATE_TEST_SUITE_P(
    Keys, WebKeyCodes,
    testing::Values(
        Case{"letter", {u"q", u"KeyQ"}, u"q"},
        Case{"shiftedLetter", {u"Q", u"KeyQ"}, u"Q"},
        Case{"space", {u" ", u"Space"}, u" "},
        Case{"characterOutsideTheBmpGivesBothUnits", {u"\U0001F600", u""}, u"\U0001F600"},
        Case{"enter", {u"Enter", u"Enter"}, u"\r"},
        Case{"ctrlEnter", {u"Enter", u"Enter", true}, u"\n"},
        Case{"backspace", {u"Backspace", u"Backspace"}, u"\b"},
        Case{"ctrlBackspace", {u"Backspace", u"Backspace", true}, u"\x7f"},
        Case{"tab", {u"Tab", u"Tab"}, u"\t"},
        Case{"ctrlTabMakesNothing", {u"Tab", u"Tab", true}, u""},
        Case{"escape", {u"Escape", u"Escape"}, u"\x1b"},
        Case{"ctrlA", {u"a", u"KeyA", true}, u"\x01"},
        Case{"ctrlShiftZ", {u"Z", u"KeyZ", true}, u"\x1a"},
        Case{"ctrlHIsBackspace", {u"h", u"KeyH", true}, u"\b"},
        Case{"ctrlMIsEnter", {u"m", u"KeyM", true}, u"\r"},
        Case{"ctrlLetterOnACyrillicLayoutByItsPlace", {u"\u0441", u"KeyC", true}, u"\x03"},
        Case{"ctrlOpenBracket", {u"[", u"BracketLeft", true}, u"\x1b"},
        Case{"ctrlDigitMakesNothing", {u"1", u"Digit1", true}, u""},
        Case{"altLetterIsTheMenus", {u"f", u"KeyF", false, true}, u""},
        Case{"altGrOnLinux", {u"@", u"KeyQ", false, false, false, true}, u"@"},
        Case{"altGrOnWindowsIsCtrlAlt", {u"\u20ac", u"KeyE", true, true}, u"\u20ac"},
        Case{"metaMakesNothing", {u"c", u"KeyC", false, false, true}, u""},
        Case{"arrow", {u"ArrowLeft", u"ArrowLeft"}, u""},
        Case{"delete", {u"Delete", u"Delete"}, u""},
        Case{"functionKey", {u"F1", u"F1"}, u""},
        Case{"deadKeyWaitsForItsResult", {u"Dead", u"Quote"}, u""},
        Case{"shiftAlone", {u"Shift", u"ShiftLeft"}, u""}),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

using forms::web::inputCodes;

struct InputCase {
    const char* name;
    const char* inputType;
    std::u16string data, codes;
};

class WebInputCodes : public testing::TestWithParam<InputCase> {};

TEST_P(WebInputCodes, AreTheKeysAKeyboardWouldHaveSent) {
    EXPECT_EQ(inputCodes(GetParam().inputType, GetParam().data), GetParam().codes);
}

INSTANTIATE_TEST_SUITE_P(
    InputEvents, WebInputCodes,
    testing::Values(InputCase{"letter", "insertText", u"q", u"q"},
                    InputCase{"swipedWordIsOneKeyPerCharacter", "insertText", u"hello", u"hello"},
                    InputCase{"paragraphIsEnter", "insertParagraph", u"", u"\r"},
                    InputCase{"lineBreakIsEnter", "insertLineBreak", u"", u"\r"},
                    InputCase{"deleteBackwardIsBackspace", "deleteContentBackward", u"", u"\b"},
                    InputCase{"replacementIsNoKey", "insertReplacementText", u"hello", u""},
                    InputCase{"deleteForwardIsNoKey", "deleteContentForward", u"", u""},
                    InputCase{"deleteWordIsNoKey", "deleteWordBackward", u"", u""},
                    InputCase{"pasteIsNoKey", "insertFromPaste", u"text", u""},
                    InputCase{"undoIsNoKey", "historyUndo", u"", u""}),
    [](const testing::TestParamInfo<InputCase>& info) { return info.param.name; });

} // namespace
