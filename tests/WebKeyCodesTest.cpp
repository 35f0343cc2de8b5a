// The page's key events as the codes the desktop programs raise for the same keys.
#include "forms/web/KeyCodes.hpp"

#include <gtest/gtest.h>

namespace {

using forms::web::KeyDown;

// Runs two tables of browser events through the web key functions and compares the UTF-16 codes
// that come out with those expected of the desktop programs. A keydown goes through keyEvent and
// then the core's keyPressCodes; an input event's type and data go straight to inputCodes. An
// empty expected string means that the event types nothing. The case names become test names, so
// they must be unique within their table and hold only letters, digits and underscores.
struct Case {
    const char* name;
    KeyDown key;
    std::u16string codes;
};

// What the page reads of a keydown reaches the core's key rules whole: the key's name or character, its
// place, the numeric pad and each modifier.
class WebKeyCodes : public testing::TestWithParam<Case> {};

TEST_P(WebKeyCodes, AreTheDesktopsCodes) {
    EXPECT_EQ(forms::keyPressCodes(forms::web::keyEvent(GetParam().key)), GetParam().codes);
}

// The flags after the two strings are Shift, Ctrl, Alt, Meta and AltGraph, in that order. Ctrl
// with a letter gives its control code, 'C' & 0x1F = 3, taken from the key's place when the layout
// types a Cyrillic letter; '^' gives 0x5E & 0x1F = 0x1E. Ctrl and Alt together type nothing unless
// AltGraph is set too, as in the euro sign's case.
INSTANTIATE_TEST_SUITE_P(
    Keys, WebKeyCodes,
    testing::Values(Case{"letter", {u"q", u"KeyQ"}, u"q"},
                    Case{"characterOutsideTheBmpGivesBothUnits", {u"\U0001F600", u""}, u"\U0001F600"},
                    Case{"enter", {u"Enter", u"Enter"}, u"\r"},
                    Case{"ctrlShiftEnter", {u"Enter", u"NumpadEnter", true, true}, u""},
                    Case{"shiftBackspace", {u"Backspace", u"Backspace", true}, u"\b"},
                    Case{"ctrlBackspace", {u"Backspace", u"Backspace", false, true}, u"\x7f"},
                    Case{"tab", {u"Tab", u"Tab"}, u"\t"},
                    Case{"shiftTabInWebKitGtkIsUnidentifiedByItsKey", {u"Unidentified", u"Tab", true}, u"\t"},
                    Case{"escape", {u"Escape", u"Escape"}, u"\x1b"},
                    Case{"ctrlLetterOnACyrillicLayoutByItsPlace", {u"\u0441", u"KeyC", false, true}, u"\x03"},
                    Case{"ctrlShiftCaret", {u"^", u"Digit6", true, true}, u"\x1e"},
                    Case{"ctrlKeypadDigit", {u"1", u"Numpad1", false, true}, u"1"},
                    Case{"altLetterIsTheMenus", {u"f", u"KeyF", false, false, true}, u""},
                    Case{"ctrlAltLetterOnLinux", {u"b", u"KeyB", false, true, true}, u""},
                    Case{"altGrOnLinux", {u"@", u"KeyQ", false, false, false, false, true}, u"@"},
                    Case{"altGrOnWindowsIsCtrlAltAndAltGraph",
                         {u"\u20ac", u"KeyE", false, true, true, false, true},
                         u"\u20ac"},
                    Case{"metaMakesNothing", {u"c", u"KeyC", false, false, false, true}, u""},
                    Case{"arrow", {u"ArrowLeft", u"ArrowLeft"}, u""},
                    Case{"delete", {u"Delete", u"Delete"}, u""}, Case{"functionKey", {u"F1", u"F1"}, u""},
                    Case{"deadKeyWaitsForItsResult", {u"Dead", u"Quote"}, u""},
                    Case{"shiftAlone", {u"Shift", u"ShiftLeft", true}, u""}),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

using forms::web::inputCodes;

// `data` is the text that comes with the event, empty in the cases whose type alone decides the
// result.
struct InputCase {
    const char* name;
    const char* inputType;
    std::u16string data, codes;
};

class WebInputCodes : public testing::TestWithParam<InputCase> {};

TEST_P(WebInputCodes, AreTheKeysAKeyboardWouldHaveSent) {
    EXPECT_EQ(inputCodes(GetParam().inputType, GetParam().data), GetParam().codes);
}

// Text is passed on only for insertText. A replacement or a paste carries data as well and still
// has to give no codes, so a non-empty `data` must not be taken as typing by itself.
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
