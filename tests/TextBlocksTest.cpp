// The block view's rules against the obvious way: split the whole shown text into lines, group them.
#include "forms/text/TextBlocks.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using forms::TextBlocks;

// The blocks a view holds, kept as plain strings, with a count of what each change cost.
class RecordedView final : public forms::BlockView {
public:
    // One empty block from the start, because an empty text still has one line; the first change
    // can append to it without a clear.
    std::vector<std::u16string> blocks{u""};
    std::size_t unitsWritten = 0, cleared = 0;

    // Leaves no block at all, so addBlock must come before the next append, truncation or removal,
    // which all need a last block.
    void clear() override {
        blocks.clear();
        ++cleared;
    }
    void addBlock() override { blocks.emplace_back(); }
    void removeLastBlock() override { blocks.pop_back(); }
    void appendToLastBlock(std::u16string_view shown) override {
        blocks.back() += shown;
        unitsWritten += shown.size();
    }
    // The length is what stays, not what goes. A length beyond the block's end would make resize
    // pad it with null units, so that fails first.
    void truncateLastBlock(std::size_t length) override {
        ASSERT_LE(length, blocks.back().size());
        blocks.back().resize(length);
    }
};

// Starts with one empty line, so a text ending in a break gets an empty last line. With two lines
// a block, "a\r\nb\r\nc" gives "a\nb" and "c": the break between two blocks is in neither.
std::vector<std::u16string> expectedBlocks(const std::u16string& text, std::size_t linesPerBlock) {
    std::vector<std::u16string> lines{u""};
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' || text[i] == u'\n') {
            // Steps over the LF of a CR LF, which would otherwise count as a second break.
            if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
            lines.emplace_back();
        } else {
            lines.back() += text[i];
        }
    }
    std::vector<std::u16string> blocks;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i % linesPerBlock == 0)
            blocks.emplace_back();
        else
            blocks.back() += u'\n';
        blocks.back() += lines[i];
    }
    return blocks;
}

std::string printable(const std::u16string& text) {
    std::string out;
    for (char16_t unit : text)
        out += unit == u'\r' ? std::string("\\r") : unit == u'\n' ? std::string("\\n") : std::string(1, char(unit));
    return out;
}

struct Steps {
    const char* name;
    std::size_t linesPerBlock;
    std::vector<std::u16string> texts; // each assigned whole, in turn
};

class TextBlocksSteps : public testing::TestWithParam<Steps> {};

TEST_P(TextBlocksSteps, ShowEveryTextAsItsLinesInBlocks) {
    const Steps& steps = GetParam();
    TextBlocks blocks(steps.linesPerBlock);
    RecordedView view;
    std::u16string shown;
    for (const std::u16string& text : steps.texts) {
        // The first text given must be exactly what the view shows now, as the change is worked
        // out from the difference between the two.
        blocks.change(shown, text, view);
        shown = text;
        ASSERT_EQ(view.blocks, expectedBlocks(text, steps.linesPerBlock)) << "after " << printable(text);
        // Counted in shown units, where a break is one: "ab\r\ng" in blocks of two lines shows
        // "ab\ng", length 4.
        ASSERT_EQ(blocks.lastBlockLength(), view.blocks.back().size()) << "after " << printable(text);
    }
}

// Going from "ab\r" to "ab\r\n" changes the text but not its lines, so the blocks must stay as
// they are.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextBlocksSteps,
    testing::Values(
        Steps{"enterThenBackspaceOverTheLf", 2, {u"ab", u"ab\r\n", u"ab\r", u"ab", u"ab\r", u"ab\r\n", u"ab\r\ng"}},
        Steps{"aBlockBeginsAtACrAndItsLfFollows", 1, {u"a", u"a\r", u"a\r\n", u"a\r\nb", u"a\r\n", u"a\r", u"a"}},
        Steps{"loneLfsAndCrsEachBreak", 2, {u"\n", u"\n\r", u"\n\r\r\n", u"\n\r\r\nx\n\n", u"\n\r"}},
        Steps{"truncatingAcrossSeveralBlocks", 2, {u"a\r\nb\r\nc\r\nd\r\ne\r\nf", u"a\r\nb", u"a\r", u""}},
        Steps{"aReplacementThatIsNoPrefixRebuilds", 2, {u"abc\r\ndef\r\nghi", u"x\ry\rz", u"x\ry\rz!"}},
        Steps{"cuttingInsideACrLf", 3, {u"ab\r\ncd", u"ab\r", u"ab\r\n", u"ab\r\nc"}}),
    [](const testing::TestParamInfo<Steps>& info) { return info.param.name; });

TEST(TextBlocks, KeysAtTheEndOfALongTextWriteOnlyWhatTheyAdd) {
    TextBlocks blocks;
    RecordedView view;
    std::u16string text;
    for (int line = 0; line < 1000; ++line) {
        std::u16string next = text + std::u16string(80, u'g') + u"\r\n";
        blocks.change(text, next, view);
        text = std::move(next);
    }
    // Taken after the long text is built, so that the difference below is the single g.
    const std::size_t written = view.unitsWritten;
    std::u16string next = text + u"g";
    blocks.change(text, next, view);
    EXPECT_EQ(view.unitsWritten - written, 1u);
    blocks.change(next, text, view);
    EXPECT_EQ(view.cleared, 0u);
    // The text ends in a break, so its empty last line opens the eleventh block.
    EXPECT_EQ(view.blocks.size(), 11u); // 1001 lines in blocks of 100
}

// Random appends, Backspaces and whole replacements over texts full of line breaks of every kind.
TEST(TextBlocks, AgreeWithSplittingTheWholeTextOverRandomChanges) {
    // The seed fixes the engine's numbers, but uniform_int_distribution may map them differently
    // in another standard library, so a failing step may not recur there.
    std::mt19937 random(20261222);
    const std::u16string alphabet = u"ab\r\n";
    // Small blocks put block edges everywhere; with 1, every line break is one.
    for (std::size_t linesPerBlock : {1, 2, 3, 7}) {
        TextBlocks blocks(linesPerBlock);
        RecordedView view;
        std::u16string text;
        for (int step = 0; step < 4000; ++step) {
            std::u16string next = text;
            // Half the steps append, four in ten cut the end, and one in ten replaces the whole
            // text.
            const int what = std::uniform_int_distribution<int>(0, 9)(random);
            if (what < 5) {
                const int count = std::uniform_int_distribution<int>(1, 4)(random);
                for (int i = 0; i < count; ++i) next += alphabet[random() % alphabet.size()];
            } else if (what < 9) {
                const std::size_t count = std::uniform_int_distribution<std::size_t>(1, 5)(random);
                // The size is unsigned, so the cut is held to what is there: 5 from a text of 3
                // leaves it empty.
                next.resize(next.size() - std::min(count, next.size()));
            } else {
                next.clear();
                for (int i = 0, n = int(random() % 20); i < n; ++i) next += alphabet[random() % alphabet.size()];
            }
            blocks.change(text, next, view);
            ASSERT_EQ(view.blocks, expectedBlocks(next, linesPerBlock))
                << "from " << printable(text) << " to " << printable(next) << ", " << linesPerBlock << " lines";
            ASSERT_EQ(blocks.lastBlockLength(), view.blocks.back().size());
            text = std::move(next);
        }
    }
}

} // namespace
