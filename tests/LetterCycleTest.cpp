// The letter cycle: sequences of key codes in, text and cycle position out.
#include "cycle/LetterCycle.hpp"
#include "PlainText.hpp"
#include "cycle/Module1.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// Each case resets the cycle, presses its keys in order and compares the text and the position
// left in the global Module1::intNextLetter. A typing key appends the character of the seven in
// "gromf! " that the position points at, and moves on by one. Enter appends CR LF and returns to
// 0; Backspace takes one code unit and steps back, or does nothing on empty text.
struct Case {
    const char* name;
    std::u16string keys; // one code a character
    std::u16string text;
    int position;
};

// Names the case where a failure, or CTest's list of tests, shows it.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

constexpr char16_t bs = 8, enter = 13;

// The letter q is not among the seven the cycle writes, so a key's own character leaking into the
// text would fail the comparison.
std::u16string typed(int count) { return std::u16string(count, u'q'); }

// In the lone CR case, Enter leaves position 0, the Backspaces take LF (6), CR (5) and then
// nothing, so x writes the ! at 5 and leaves 6.
const Case cases[] = {
    {"eleven keys wrap once", typed(11), u"gromf! grom", 4},
    {"fourteen keys make two rounds", typed(14), u"gromf! gromf! ", 0},
    {"enter restarts the cycle", typed(3) + enter + u'x', u"gro\r\ng", 1},
    {"backspace steps back", typed(5) + bs + u'x', u"gromf", 5},
    {"backspace on empty text changes nothing", std::u16string{bs, bs}, u"", 0},
    {"three keys, three backspaces", typed(3) + std::u16string(3, bs), u"", 0},
    {"backspace splits a line break", std::u16string{enter, bs}, u"\r", 6},
    {"a lone CR removed, then nothing", std::u16string{enter, bs, bs, bs, u'x'}, u"!", 6},
    {"backspace after a whole round wraps back", typed(7) + bs, u"gromf!", 6},
    {"control and odd codes are typing keys", std::u16string{9, 10, 27, 127, 1, 26, 0, 0xFFFF}, u"gromf! g",
     1},
    {"the typed character never shows", u"hello", u"gromf", 5},
};

class LetterCycle : public testing::TestWithParam<Case> {};

TEST_P(LetterCycle, GivesTextAndPosition) {
    const Case& c = GetParam();
    Module1::intNextLetter = 3; // whatever came before, reset wins
    letterCycle::reset();
    PlainText text;
    for (char16_t key : c.keys)
        letterCycle::keyPress(key, text);
    EXPECT_EQ(text.text_, c.text);
    EXPECT_EQ(Module1::intNextLetter, c.position);
}

INSTANTIATE_TEST_SUITE_P(Keys, LetterCycle, testing::ValuesIn(cases), [](const auto& info) {
    std::string name = info.param.name;
    // Google Test allows no spaces or commas in a name, so "eleven keys wrap once" becomes
    // eleven_keys_wrap_once.
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

// Each key's whole new text is built on the held one's storage, so that a text area is told the change
// without reading it (text::sharedChange): typing, Enter, Backspace, typing after a Backspace and after a
// split line break.
TEST(LetterCycleText, EachKeysTextSharesTheHeldOnesBuffer) {
    letterCycle::reset();
    PlainText text;
    text.text_ = u"gromf! ";
    const std::u16string keys{u'x', enter, bs, bs, u'x', bs, u'x', u'x'};
    // Where its first units lie names the storage; holding the old text to ask would be a text kept alive,
    // which a key's text must not write over.
    const char16_t* const storage = text.text_.run(0).data();
    for (char16_t key : keys) {
        letterCycle::keyPress(key, text);
        EXPECT_EQ(text.text_.run(0).data(), storage) << "after key " << int(key);
    }
    EXPECT_EQ(text.text_, u"gromf! g! ");
}

TEST(LetterCycleText, EachKeyIsOneWholeReplacementAndEmptyBackspaceNone) {
    letterCycle::reset();
    PlainText text;
    text.text_ = u"abc";
    letterCycle::keyPress(u'x', text);
    letterCycle::keyPress(enter, text);
    letterCycle::keyPress(bs, text);
    EXPECT_EQ(text.replacements, 3);
    EXPECT_EQ(text.text_, u"abcg\r");
    text.text_ = {};
    letterCycle::keyPress(bs, text);
    EXPECT_EQ(text.replacements, 3);
}

} // namespace
