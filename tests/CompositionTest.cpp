// An input method's composition, step by step, as the key presses the program hears.
#include "forms/core/Composition.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Step {
    // composition is the whole text being composed at that moment, not what was added to it; codes
    // is what follow must return for it. After "h", the text "he" expects only "e".
    std::u16string composition, codes;
};

struct Case {
    const char* name;
    // Text that already stood there, so it must not come out as keys: over "gromf", the step
    // "gromf" expects nothing and "gromfs" only "s".
    std::u16string taken; // what the composition starts over
    std::vector<Step> steps;
};

class CompositionSteps : public testing::TestWithParam<Case> {};

TEST_P(CompositionSteps, RaiseWhatTheUserAdded) {
    // One object follows all the steps of a case, because each answer depends on the text before
    // it: "hel" to "he" is one backspace, "ka" to nothing is two, and "teh" to "the", which
    // neither extends nor shortens it, is no key.
    forms::Composition composition;
    composition.start(GetParam().taken);
    const std::vector<Step>& steps = GetParam().steps;
    for (std::size_t i = 0; i < steps.size(); ++i)
        EXPECT_EQ(composition.follow(steps[i].composition), steps[i].codes) << "at step " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Routes, CompositionSteps,
    testing::Values(
        Case{"aWordGrowingLetterByLetterIsOneKeyEach",
             u"",
             {{u"h", u"h"}, {u"he", u"e"}, {u"hel", u"l"}, {u"hel", u""}}},
        Case{"aSwipedWordComposedAtOnceIsOneKeyPerCharacter", u"", {{u"hello", u"hello"}, {u"hello", u""}}},
        Case{"backspaceWhileComposingIsBackspace", u"", {{u"hel", u"hel"}, {u"he", u"\b"}, {u"hex", u"x"}}},
        Case{"aCancelledCompositionTakesBackWhatItTyped", u"", {{u"ka", u"ka"}, {u"", u"\b\b"}}},
        Case{"anAutocorrectionIsNoKey", u"", {{u"teh", u"teh"}, {u"the", u""}}},
        Case{"aConversionIsNoKey", u"", {{u"\u306b", u"\u306b"}, {u"\u65e5\u672c", u""}}},
        Case{"theLastWordTakenBackIsNoKey", u"gromf", {{u"gromf", u""}, {u"from", u""}}},
        Case{"lettersAddedToATakenBackWordAreKeys", u"gromf", {{u"gromf", u""}, {u"gromfs", u"s"}}},
        Case{"aCommitToAnotherWordIsNoKey", u"", {{u"helo", u"helo"}, {u"hello", u""}}}),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(Composition, StartsAfreshAfterItsEnd) {
    forms::Composition composition;
    composition.start(u"");
    EXPECT_EQ(composition.follow(u"ab"), u"ab");
    composition.end();
    EXPECT_FALSE(composition.active());
    composition.start(u"");
    EXPECT_TRUE(composition.active());
    // Both letters come again. Were the earlier "ab" still remembered, the unchanged text would
    // give no codes.
    EXPECT_EQ(composition.follow(u"ab"), u"ab");
}

} // namespace
