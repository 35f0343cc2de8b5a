// Every one of the 65 536 key codes, from every cycle position and over texts of each kind that matters.
#include "PlainText.hpp"
#include "cycle/LetterCycle.hpp"
#include "cycle/Module1.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>

namespace {

struct StartText {
    const char* name;
    std::u16string text;
};

// Names the start text where a failure, or CTest's list of tests, shows it.
void PrintTo(const StartText& start, std::ostream* out) { *out << start.name; }

const StartText startTexts[] = {
    {"empty", u""},
    {"word", u"gromf"},
    // Backspace takes the LF alone and leaves the CR.
    {"line_break", u"gr\r\n"},
    // Backspace takes the low half alone: one code unit, whatever it stands for.
    {"surrogate_pair", u"x\U0001F600"},
};

class EveryKeyCode : public testing::TestWithParam<std::tuple<int, StartText>> {};

// One expectation for each code; the typing rule is the same whatever the code, so it is worked out once.
TEST_P(EveryKeyCode, FollowsTheRuleForItsCode) {
    const auto& [start, startText] = GetParam();
    const std::u16string& before = startText.text;
    const std::u16string typed = before + u"gromf! "[start];
    const int typedPosition = (start + 1) % 7;

    int failures = 0;
    PlainText text;
    for (char32_t wide = 0; wide <= 0xFFFF && failures < 5; ++wide) {
        const auto code = static_cast<char16_t>(wide);
        text.text_ = before;
        Module1::intNextLetter = static_cast<std::int16_t>(start);
        letterCycle::keyPress(code, text);

        std::u16string expectedText = typed;
        int expectedPosition = typedPosition;
        if (code == 13) {
            expectedText = before + u"\r\n";
            expectedPosition = 0;
        } else if (code == 8) {
            expectedText = before.substr(0, before.empty() ? 0 : before.size() - 1);
            expectedPosition = before.empty() ? start : (start + 6) % 7;
        }
        const int position = Module1::intNextLetter;
        if (text.text_ != expectedText || position != expectedPosition || position < 0 || position > 6) {
            ++failures;
            ADD_FAILURE() << "code " << static_cast<unsigned>(code) << ": position " << position
                          << ", expected " << expectedPosition << "; text of " << text.text_.size()
                          << " units, expected " << expectedText.size()
                          << (text.text_ == expectedText ? " (same text)" : " (other text)");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(FromEveryPosition, EveryKeyCode,
                         testing::Combine(testing::Range(0, 7), testing::ValuesIn(startTexts)),
                         [](const auto& info) {
                             return "position" + std::to_string(std::get<0>(info.param)) + "_" +
                                    std::get<1>(info.param).name;
                         });

} // namespace
