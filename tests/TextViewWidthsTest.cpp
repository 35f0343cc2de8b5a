// The text view's lines and kept widths against the obvious way (split the whole text, measure each line
// whole), over random sessions, and what a key at the end of a long text costs in units measured.
#include "AssignText.hpp"
#include "TestMeasurer.hpp"

#include "forms/text/TextView.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using forms::Pixels;
using forms::TextView;

// Drives a TextView through random edits, keys, mouse and scrolling while a plain string holds the
// text it should have, then recomputes everything from that string. naiveLines and Reference are
// the slow model; expectAgrees compares the view with them after each step of a session. KeyCost
// instead counts the units measured: it zeroes measurer.unitsMeasured just before the call under
// test and reads it right after, so nothing else may measure in between. The line height of 10
// here is repeated as a plain 10 in the row arithmetic of the click test, and the two must change
// together.
constexpr forms::TextMetrics metrics{.lineHeight = 10, .averageCharWidth = 8, .caretWidth = 1};

bool isHigh(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLow(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// A half-open range of units without its line break, so the next line starts one unit after `end`,
// or two after CR LF. The defaulted comparison lets whole vectors be compared in one ASSERT_EQ.
struct NaiveLine {
    std::size_t start, end;
    bool operator==(const NaiveLine&) const = default;
};

std::vector<NaiveLine> naiveLines(const std::u16string& text) {
    // Starting with one empty line gives an empty text one line, and a text that ends in a break
    // an empty last line.
    std::vector<NaiveLine> lines{{0, 0}};
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n') {
            lines.back().end = i + 1;
            continue;
        }
        // CR LF is one break, so the LF is stepped over before the next start is taken: "a\r\nb"
        // gives {0, 1} and {3, 4}. Without this an empty line {2, 2} would stand between them.
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        lines.push_back({i + 1, i + 1});
    }
    return lines;
}

std::vector<NaiveLine> viewLines(const TextView& view) {
    std::vector<NaiveLine> lines;
    for (std::size_t i = 0; i < view.lineCount(); ++i)
        lines.push_back({view.lineStart(i), view.lineEnd(i)});
    return lines;
}

// Whether a caret may stand before unit p: not between CR and LF, nor inside a surrogate pair. A
// surrogate without its partner blocks neither of its sides.
bool naiveValid(const std::u16string& text, std::size_t p) {
    if (p > text.size()) return false;
    // Both ends are settled first because the test below reads a unit on each side of p.
    if (p == 0 || p == text.size()) return true;
    return !(text[p - 1] == u'\r' && text[p] == u'\n') && !(isHigh(text[p - 1]) && isLow(text[p]));
}

// Measures a line's text from its start, whole, with a measurer of its own.
struct Reference {
    // Held by reference, so the string must outlive the Reference, and a change to it shows in the
    // next measurement.
    const std::u16string& text;
    TestMeasurer measurer{true};

    Pixels x(const NaiveLine& line, std::size_t p) {
        return measurer.width(std::u16string_view(text).substr(line.start, p - line.start), 0);
    }
    Pixels width(const NaiveLine& line) { return x(line, line.end); }
    std::size_t nearest(const NaiveLine& line, Pixels at) {
        std::vector<std::size_t> edges;
        // The line's start qualifies in each line from naiveLines, since none begins between CR
        // and LF or inside a pair, so `edges` is never empty and front() and back() below hold.
        for (std::size_t p = line.start; p <= line.end; ++p)
            if (naiveValid(text, p)) edges.push_back(p);
        // The binary search for the first edge at or beyond `at` relies on x not falling as p
        // grows.
        const auto right =
            std::partition_point(edges.begin(), edges.end(), [&](std::size_t p) { return x(line, p) < at; });
        if (right == edges.begin()) return edges.front();
        if (right == edges.end()) return edges.back();
        const std::size_t left = *(right - 1);
        // The strict comparison sends a tie to the right: with edges at 10 and 20, a point at 15
        // gives the right one.
        return at - x(line, left) < x(line, *right) - at ? left : *right;
    }
};

std::string describe(const std::u16string& text) {
    std::string out = std::to_string(text.size());
    out += " units, ending \"";
    // Only the last 24 units are shown, which keeps messages about texts of thousands of units
    // readable.
    for (std::size_t i = text.size() > 24 ? text.size() - 24 : 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit == u'\r') {
            out += "\\r";
        } else if (unit == u'\n') {
            out += "\\n";
        } else if (unit < 128) {
            out += char(unit);
        } else {
            // Other units appear as decimal codes, so half of a pair can still be read: 0xD83D
            // becomes <55357>.
            out += '<';
            out += std::to_string(unit);
            out += '>';
        }
    }
    out += '"';
    return out;
}

// Everything the view keeps about its text, its caret and what it paints, checked against the model.
void expectAgrees(TextView& view, const std::u16string& text) {
    ASSERT_EQ(view.text(), text);
    Reference reference{text};
    const std::vector<NaiveLine> lines = naiveLines(text);
    // Has to hold before the rest, which uses line numbers from the view as indexes into `lines`.
    // An ASSERT leaves only this function, so callers wrap the call in ASSERT_NO_FATAL_FAILURE to
    // stop as well.
    ASSERT_EQ(viewLines(view), lines) << describe(text);
    Pixels longest = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Pixels width = reference.width(lines[i]);
        ASSERT_EQ(view.lineWidth(i), width) << "line " << i << " of " << describe(text);
        longest = std::max(longest, width);
    }
    // Equality, not an upper bound: the kept maximum must also come down when the longest line is
    // shortened or removed.
    ASSERT_EQ(view.longestWidth(), longest) << describe(text);

    ASSERT_TRUE(naiveValid(text, view.anchor())) << view.anchor() << " in " << describe(text);
    ASSERT_TRUE(naiveValid(text, view.active())) << view.active() << " in " << describe(text);
    const NaiveLine caretLine = lines[view.lineOf(view.active())];
    ASSERT_EQ(view.xOf(view.active()), reference.x(caretLine, view.active())) << describe(text);

    ASSERT_LE(view.verticalBar().position, view.verticalBar().maximum());
    ASSERT_LE(view.horizontalBar().position, view.horizontalBar().maximum());
    ASSERT_GE(view.scrollX(), 0);

    // The viewport's two edges in the line's own coordinates, the ones Reference::x gives, so that
    // they can be compared with painted positions.
    const Pixels left = view.scrollX(), right = view.scrollX() + view.viewport().right;
    for (const forms::PaintLine& paint : view.paintLines()) {
        const NaiveLine& line = lines[paint.line];
        ASSERT_TRUE(line.start <= paint.start && paint.start <= paint.end && paint.end <= line.end);
        ASSERT_EQ(paint.left, reference.x(line, paint.start) - view.scrollX()) << "line " << paint.line;
        // A painted run may leave out the head of a line only where it lies left of the viewport;
        // the test of paint.end below says the same of the tail on the right.
        ASSERT_TRUE(paint.start == line.start || reference.x(line, paint.start) <= left)
            << "line " << paint.line;
        ASSERT_TRUE(paint.end == line.end || reference.x(line, paint.end) >= right) << "line " << paint.line;
        // Clamping cuts the selection down to the painted run: selection 5..50 on run 10..30 gives
        // 10..30, while 40..50 collapses to 30..30 and counts as nothing selected.
        const std::size_t selectedStart = std::clamp(view.selectionStart(), paint.start, paint.end);
        const std::size_t selectedEnd = std::clamp(view.selectionEnd(), paint.start, paint.end);
        if (selectedStart < selectedEnd) {
            ASSERT_EQ(paint.selectedStart, selectedStart);
            ASSERT_EQ(paint.selectedEnd, selectedEnd);
            ASSERT_EQ(paint.selectedLeft, reference.x(line, selectedStart) - view.scrollX());
            ASSERT_EQ(paint.selectedRight, reference.x(line, selectedEnd) - view.scrollX());
        } else {
            // With nothing selected in the run only emptiness is required; where the view puts the
            // empty range is left open.
            ASSERT_EQ(paint.selectedStart, paint.selectedEnd);
        }
    }
}

// Called after assignments and keys but not after the wheel or the scroll bars, which may leave
// the caret out of sight.
void expectCaretInView(const TextView& view, const char* after) {
    const std::size_t line = view.lineOf(view.active());
    ASSERT_GE(line, view.firstVisibleLine()) << after;
    ASSERT_LT(line, view.firstVisibleLine() + view.pageLines()) << after;
    ASSERT_GE(view.caretRect().left, 0) << after;
    ASSERT_LE(view.caretRect().right, view.viewport().right) << after;
}

// Random units, mostly the letter cycle's, with line breaks of every kind and surrogates, paired or not.
class Units {
public:
    explicit Units(std::mt19937& random) : random_(random) {}

    std::u16string next(bool breaks, bool spaces) {
        // One draw is compared with rising limits, so a switched-off kind falls through to the
        // next test. Without breaks, picks 0 to 7 become emoji, making them 11 in 100 instead of
        // 3; without spaces, picks 13 to 27 become letters.
        const int pick = int(random_() % 100);
        if (breaks && pick < 3) return u"\r";
        if (breaks && pick < 6) return u"\n";
        if (breaks && pick < 8) return u"\r\n";
        if (pick < 11) return u"\U0001F600";
        if (pick < 12) return std::u16string(1, char16_t(0xD83D)); // a high surrogate alone
        if (pick < 13) return std::u16string(1, char16_t(0xDE00)); // a low surrogate alone
        if (spaces && pick < 28) return u" ";
        static const std::u16string letters = u"gromf!Waix";
        return std::u16string(1, letters[random_() % letters.size()]);
    }

private:
    // The test's own engine, not a copy: units and choices of action draw from one sequence.
    std::mt19937& random_;
};

class TextViewFuzz : public testing::TestWithParam<forms::Chunking> {};

TEST_P(TextViewFuzz, AgreesWithMeasuringEveryLineWholeOverRandomSessions) {
    // The fixed seed repeats the session on each run, so the step number in a failure leads back
    // to it. No draw depends on the view, so both chunkings go through the same texts.
    std::mt19937 random(20250117);
    Units units(random);
    const auto below = [&](int n) { return int(random() % unsigned(n)); };
    TestMeasurer measurer(true);
    TextView view(measurer, metrics, GetParam());
    view.setViewport(300, 95);
    std::u16string text;
    for (int step = 0; step < 6000; ++step) {
        const int what = below(100);
        if (what < 55) { // the program's assignments
            // At 30000 units the two adding branches are refused and their draws fall through to
            // Backspace, so the text shrinks again instead of growing without end.
            if (what < 30 && text.size() < 30000) {
                text += units.next(true, true);
            } else if (what < 36 && text.size() < 30000) { // a long stretch, maybe one long line
                const bool breaks = below(3) == 0, spaces = below(2) == 0;
                for (int i = 0, n = 1 + below(1500); i < n; ++i)
                    text += units.next(breaks, spaces);
            } else if (what < 52) { // Backspace, once or many times
                // Three times in four one unit goes, otherwise 1 to 600. The cut may fall inside
                // CR LF or a surrogate pair, leaving a half that the next addition can complete.
                text.resize(text.size() - std::min<std::size_t>(text.size(), below(4) ? 1 : 1 + below(600)));
            } else if (what < 54 && !text.empty()) { // one unit changed in the middle
                // Only the first unit of the draw is used, so CR LF gives a CR and an emoji gives
                // its high surrogate. The length stays the same while lines may split or join.
                text[random() % text.size()] = units.next(true, true)[0];
            } else {
                text.clear();
                for (int i = 0, n = below(800); i < n; ++i)
                    text += units.next(true, true);
            }
            assignText(view, text);
            ASSERT_EQ(view.anchor(), text.size());
            ASSERT_EQ(view.active(), text.size());
            ASSERT_NO_FATAL_FAILURE(expectCaretInView(view, "an assignment"));
        } else if (what < 75) { // keys
            // Keys leave `text` alone, so the comparison at the end of the step also shows that
            // none of them changed the view's text.
            const auto key = forms::Key(below(8));
            view.key(key, {.shift = below(2) == 0, .control = below(3) == 0});
            ASSERT_NO_FATAL_FAILURE(expectCaretInView(view, "a key"));
        } else if (what < 85) { // a click, checked against the nearest edge measured whole
            // From -20 to 319 across and -20 to 114 down, so clicks also land outside the
            // viewport.
            const forms::ViewPoint point{below(340) - 20, below(135) - 20};
            view.mouseDown(point);
            view.mouseUp();
            // Rounds down above the viewport too: y of -1 and -10 both give row -1, and -11 gives
            // -2, where plain division would give 0 for -1. The clamp then takes rows beyond the
            // text to its first or last line. firstVisibleLine is read after the click, so the
            // check counts on the click not having scrolled.
            const std::size_t row = std::size_t(std::clamp<Pixels>(
                Pixels(view.firstVisibleLine()) + (point.y >= 0 ? point.y / 10 : -((9 - point.y) / 10)), 0,
                Pixels(view.lineCount()) - 1));
            const NaiveLine line = naiveLines(text)[row];
            Reference reference{text};
            ASSERT_EQ(view.active(), reference.nearest(line, point.x + view.scrollX())) << describe(text);
            ASSERT_EQ(view.anchor(), view.active());
        } else if (what < 90) { // a drag, a shift click or a double click
            // Nothing is expected of the drag itself; its result goes through expectAgrees below.
            // The move can end well outside the viewport, and up to three autoscroll ticks follow.
            view.mouseDown({below(300), below(95)}, {.shift = below(2) == 0}, below(3) == 0);
            view.mouseMove({below(500) - 100, below(300) - 100});
            for (int tick = below(4); tick > 0; --tick)
                view.autoscrollTick();
            view.mouseUp();
        } else if (what < 95) {
            view.wheel(below(481) - 240, below(5) ? 0 : below(481) - 240, {.shift = below(4) == 0});
        } else if (what < 99) {
            // Positions run from -100 to 2899, so some lie outside the bar's range; expectAgrees
            // then checks that the bar stays within its maximum.
            view.scroll(forms::Bar(below(2)), forms::ScrollAction(below(8)), below(3000) - 100);
        } else {
            view.setViewport(60 + below(400), 15 + below(120));
        }
        ASSERT_NO_FATAL_FAILURE(expectAgrees(view, text)) << "step " << step;
    }
}

// The second chunking's small numbers bring chunk edges into lines of a few units, where the
// default one may not reach them.
INSTANTIATE_TEST_SUITE_P(Chunks, TextViewFuzz, testing::Values(forms::Chunking{}, forms::Chunking{3, 7}),
                         [](const testing::TestParamInfo<forms::Chunking>& info) {
                             return "atSpace" + std::to_string(info.param.atSpace) + "most" +
                                    std::to_string(info.param.most);
                         });

std::u16string cycleLine(std::size_t units) {
    std::u16string line;
    while (line.size() < units)
        line += u"gromf! ";
    // The loop overshoots by up to six units and this trims it: 9 units make "gromf! gr".
    line.resize(units);
    return line;
}

// Each line is 13 units and CR LF, 15 in all. The text ends in a break, so it has count + 1 lines,
// the last one empty.
std::u16string manyLines(std::size_t count) {
    std::u16string text;
    for (std::size_t i = 0; i < count; ++i)
        text += u"gromf! gromf!\r\n";
    return text;
}

// `before` is a function, so a text of a million units is built when its case runs and not when
// the table is.
struct Cost {
    const char* name;
    std::u16string (*before)();
    std::size_t cut;      // units Backspace takes off
    std::u16string added; // then appended
};

class KeyCost : public testing::TestWithParam<Cost> {};

// The units measured by one key, and by painting the viewport after it, stay within a chunk or two
// whatever the text's length.
TEST_P(KeyCost, MeasuresOnlyTheLastChunk) {
    const Cost& cost = GetParam();
    TestMeasurer measurer(true);
    TextView view(measurer, metrics);
    view.setViewport(400, 100);
    std::u16string text = cost.before();
    assignText(view, text);
    // Shows that the counter does count; otherwise the upper limits below would also pass with a
    // counter stuck at zero.
    ASSERT_GE(measurer.unitsMeasured, text.size() / 2);

    text.resize(text.size() - cost.cut);
    text += cost.added;
    measurer.unitsMeasured = 0;
    assignText(view, text);
    const std::size_t chunk = forms::Chunking{}.most + 2;
    // The limit does not contain the text's length: one key after a million units may cost at most
    // `most` + 3.
    EXPECT_LE(measurer.unitsMeasured, chunk + cost.added.size());
    // Typing on reads only what it types: the open chunk keeps the width it had.
    if (cost.cut == 0) EXPECT_LE(measurer.unitsMeasured, cost.added.size());

    measurer.unitsMeasured = 0;
    (void)view.caretRect();
    (void)view.horizontalBar();
    (void)view.verticalBar();
    // The caret's place and both bars must come from widths already kept.
    EXPECT_EQ(measurer.unitsMeasured, 0u);
    // paintLines does the measuring, so it has to run between the reset above and the limit below,
    // which grows with the lines painted and not with their lengths.
    const std::size_t painted = view.paintLines().size();
    EXPECT_LE(measurer.unitsMeasured, 2 * chunk * painted);

    // A cheap update could have kept a stale width, so the longest line is measured whole here,
    // after the counting is done.
    Pixels longest = 0;
    Reference reference{text};
    for (const NaiveLine& line : naiveLines(text))
        longest = std::max(longest, reference.width(line));
    EXPECT_EQ(view.longestWidth(), longest);
}

// Taking one unit off manyLines removes only the LF: the CR left behind is still a break, and the
// line count stays. Taking the CR off "g\r" does remove a line.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyCost,
    testing::Values(Cost{"aKeyAtTheEndOfOneLineOfAMillionUnits", [] { return cycleLine(1000000); }, 0, u"g"},
                    Cost{"aBackspaceThere", [] { return cycleLine(1000000); }, 1, u""},
                    Cost{"aKeyAtTheEndOfAMillionUnitsWithoutSpaces",
                         [] { return std::u16string(1000000, u'g'); }, 0, u"g"},
                    Cost{"aBackspaceThereToo", [] { return std::u16string(1000000, u'g'); }, 1, u""},
                    Cost{"enterAfterTwentyThousandLines", [] { return manyLines(20000); }, 0, u"\r\n"},
                    Cost{"backspaceOverTheLfOfTheLastBreak", [] { return manyLines(20000); }, 1, u""},
                    Cost{"backspaceOverItsCr", [] { return manyLines(20000) + u"g\r"; }, 1, u""},
                    Cost{"cuttingAwayTheLongestLine",
                         [] {
                             // The cut of 9002 takes the 9000-unit last line and the CR LF before
                             // it, so the longest line becomes the 3000-unit one in the middle,
                             // far from the edit.
                             return manyLines(5000) + cycleLine(3000) + u"\r\n" + manyLines(5000) +
                                    cycleLine(9000);
                         },
                         9002, u""}),
    [](const testing::TestParamInfo<Cost>& info) { return info.param.name; });

} // namespace
