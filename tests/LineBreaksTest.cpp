// What the clipboard is handed of the program's text: every kind of line break the text holds, written as
// the platform writes one.
#include "forms/text/LineBreaks.hpp"

#include <gtest/gtest.h>

namespace {

// Runs each text through forms::withLineBreaks twice, once with CR LF and once with LF as the
// break to write, and compares the results with the row's two expected strings. The break is an
// argument, so both forms are checked on whichever platform runs the tests.
struct Case {
    const char* name;
    std::u16string text, windows, linux;
};

class ClipboardLineBreaks : public testing::TestWithParam<Case> {};

TEST_P(ClipboardLineBreaks, FollowThePlatform) {
    EXPECT_EQ(forms::withLineBreaks(GetParam().text, u"\r\n"), GetParam().windows);
    EXPECT_EQ(forms::withLineBreaks(GetParam().text, u"\n"), GetParam().linux);
}

// A CR directly followed by an LF is one break; other CRs and LFs count singly, so \r\n\r gives
// two.
INSTANTIATE_TEST_SUITE_P(Texts, ClipboardLineBreaks,
                         testing::Values(Case{"noBreak", u"gromf! ", u"gromf! ", u"gromf! "},
                                         Case{"crLf", u"gr\r\nom", u"gr\r\nom", u"gr\nom"},
                                         Case{"loneCrAfterABackspace", u"gr\r", u"gr\r\n", u"gr\n"},
                                         Case{"loneLf", u"\ngr", u"\r\ngr", u"\ngr"},
                                         Case{"crLfThenLoneCr", u"\r\n\r", u"\r\n\r\n", u"\n\n"},
                                         Case{"lfCrIsTwoBreaks", u"a\n\rb", u"a\r\n\r\nb", u"a\n\nb"},
                                         Case{"empty", u"", u"", u""}),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

} // namespace
