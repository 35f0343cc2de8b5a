// The text view's caret, selection, mouse, scrolling and repainting rules on small texts.
#include "AssignText.hpp"
#include "TestMeasurer.hpp"

#include "forms/text/TextView.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using forms::Bar;
using forms::Key;
using forms::Modifiers;
using forms::Pixels;
using forms::ScrollAction;
using forms::TextView;
using forms::ViewPoint;
using forms::ViewRect;

// The expected numbers below are built on these: a viewport 35 high shows three whole lines, a
// horizontal line step is 8 pixels, and the caret's one pixel turns a line of 1000 pixels into a
// scroll range of 1001.
constexpr forms::TextMetrics metrics{.lineHeight = 10, .averageCharWidth = 8, .caretWidth = 1};
constexpr Modifiers shift{.shift = true}, control{.control = true}, both{.shift = true, .control = true};

// A measurer and a view of it, `width` x `height` pixels.
struct Fixture {
    // The viewport is set before the text because an assignment puts the caret at the text's end
    // and scrolls it into view for the size known then. A fixture with a long text therefore
    // starts scrolled to its end, and tests that need the top go there first.
    Fixture(Pixels width, Pixels height, std::u16string text = u"") {
        view.setViewport(width, height);
        assignText(view, std::move(text));
    }
    TestMeasurer measurer;
    // Declared after the measurer because members are built in declaration order and the view is
    // constructed from it. Destruction runs the other way, so the view goes first.
    TextView view{measurer, metrics};
};

// "l0" to "l<count - 1>", one a line.
std::u16string numberedLines(int count) {
    std::u16string text;
    for (int i = 0; i < count; ++i) {
        if (i > 0) text += u"\r\n";
        text += u'l';
        for (const char digit : std::to_string(i))
            text += char16_t(digit);
    }
    return text;
}

// The anchor is the end that stays put and the active end is where the caret stands, so the second
// number is the smaller one when a selection was made backwards. Comparing both as a pair checks
// the direction as well as the extent.
std::pair<std::size_t, std::size_t> selection(const TextView& view) { return {view.anchor(), view.active()}; }

// The modifiers default to none, so a case can write a plain key as {Key::Right}.
struct Press {
    Key key;
    Modifiers modifiers{};
};

// Positions count UTF-16 code units from the start of the text: a CR LF takes two of them and so
// does a surrogate pair.
struct Moves {
    const char* name;
    std::u16string text;
    std::size_t anchor, active; // before the keys
    std::vector<Press> keys;
    std::size_t wantAnchor, wantActive;
};

class CaretMoves : public testing::TestWithParam<Moves> {};

// The viewport shows three lines of 200 pixels.
TEST_P(CaretMoves, LandWhereATextBoxPutsThem) {
    const Moves& moves = GetParam();
    Fixture fixture(200, 35, moves.text);
    TextView& view = fixture.view;
    // Replaces the caret at the end that the fixture's assignment left, so a case starts from its
    // own anchor and caret.
    view.select(moves.anchor, moves.active);
    for (const Press& press : moves.keys)
        view.key(press.key, press.modifiers);
    EXPECT_EQ(selection(view), std::make_pair(moves.wantAnchor, moves.wantActive));
}

// Four code units: the pair takes 1 and 2, so 1 and 3 are the caret places on either side of it
// and 2 must never be one.
const std::u16string grinning = u"a\U0001F600b"; // a, a surrogate pair, b

// Vertical moves remember an x, not a column. In "abcdef\r\nab\r\nabcdef" the lines start at 0, 8
// and 12. Down from 5 (x 50) stops at the short line's end, 10, and a second Down finds x 50 again
// at 17. With a Left in between, the caret goes to 9, the wanted x becomes 10, and Down lands on
// 13. Control with an arrow stops at line ends and line starts as well as at words: in "ab  \r\n
// cd" it goes from 0 to 4, then 6, then 8.
INSTANTIATE_TEST_SUITE_P(
    Cases, CaretMoves,
    testing::Values(
        Moves{"rightStepsOverACrLf", u"ab\r\ncd", 2, 2, {{Key::Right}}, 4, 4},
        Moves{"leftStepsOverACrLf", u"ab\r\ncd", 4, 4, {{Key::Left}}, 2, 2},
        Moves{"aLoneCrIsOneStep", u"a\rb", 1, 1, {{Key::Right}}, 2, 2},
        Moves{"rightStepsOverASurrogatePair", grinning, 1, 1, {{Key::Right}}, 3, 3},
        Moves{"leftStepsOverASurrogatePair", grinning, 3, 3, {{Key::Left}}, 1, 1},
        Moves{"leftStopsAtTheStart", u"ab", 0, 0, {{Key::Left}}, 0, 0},
        Moves{"rightStopsAtTheEnd", u"ab\r\n", 4, 4, {{Key::Right}}, 4, 4},
        Moves{"shiftRightExtends", u"abc", 0, 0, {{Key::Right, shift}, {Key::Right, shift}}, 0, 2},
        Moves{"shiftLeftExtendsOverACrLf", u"ab\r\ncd", 5, 5, {{Key::Left, shift}, {Key::Left, shift}}, 5, 2},
        Moves{"leftCollapsesASelectionToItsStart", u"abcd", 1, 3, {{Key::Left}}, 1, 1},
        Moves{"rightCollapsesASelectionToItsEnd", u"abcd", 3, 1, {{Key::Right}}, 3, 3},
        Moves{"homeGoesToTheLineStart", u"ab\r\ncde", 6, 6, {{Key::Home}}, 4, 4},
        Moves{"endGoesToTheLineEnd", u"ab\r\ncde\r\nf", 4, 4, {{Key::End}}, 7, 7},
        Moves{"endStopsBeforeALoneCr", u"ab\rcd", 0, 0, {{Key::End}}, 2, 2},
        Moves{"shiftEndSelectsTheRestOfTheLine", u"abc\r\nd", 1, 1, {{Key::End, shift}}, 1, 3},
        Moves{"controlShiftHomeSelectsToTheTextStart", u"ab\r\ncd", 5, 5, {{Key::Home, both}}, 5, 0},
        Moves{"controlEndGoesToTheTextEnd", u"ab\r\ncd", 1, 1, {{Key::End, control}}, 6, 6},
        Moves{"controlRightGoesToTheNextWord", u"gromf! gromf!", 0, 0, {{Key::Right, control}}, 7, 7},
        Moves{"controlRightGoesOnToTheEnd",
              u"gromf! gromf!",
              0,
              0,
              {{Key::Right, control}, {Key::Right, control}},
              13,
              13},
        Moves{"controlLeftGoesBackWordByWord", u"gromf! gromf!", 13, 13, {{Key::Left, control}}, 7, 7},
        Moves{"controlLeftFromInsideAWordGoesToItsStart",
              u"gromf! gromf!",
              10,
              10,
              {{Key::Left, control}},
              7,
              7},
        Moves{"controlRightStopsAtTheLineEnd", u"ab  \r\n  cd", 0, 0, {{Key::Right, control}}, 4, 4},
        Moves{"controlRightStopsAtTheNextLineStartThenItsWord",
              u"ab  \r\n  cd",
              4,
              4,
              {{Key::Right, control}, {Key::Right, control}},
              8,
              8},
        Moves{"controlLeftFromALineStartGoesToTheLineAbove", u"ab\r\ncd", 4, 4, {{Key::Left, control}}, 2, 2},
        Moves{"controlRightTakesASurrogatePairAsPartOfAWord",
              u"a\U0001F600b c",
              0,
              0,
              {{Key::Right, control}},
              5,
              5},
        Moves{"shiftControlRightSelectsAWord", u"gromf! gromf!", 0, 0, {{Key::Right, both}}, 0, 7},
        Moves{"downToAShortLineGoesToItsEnd", u"abcdef\r\nab\r\nabcdef", 5, 5, {{Key::Down}}, 10, 10},
        Moves{"downKeepsTheWantedXPastAShortLine",
              u"abcdef\r\nab\r\nabcdef",
              5,
              5,
              {{Key::Down}, {Key::Down}},
              17,
              17},
        Moves{"upKeepsTheWantedXToo", u"abcdef\r\nab\r\nabcdef", 17, 17, {{Key::Up}, {Key::Up}}, 5, 5},
        Moves{"aSideStepSetsANewWantedX",
              u"abcdef\r\nab\r\nabcdef",
              5,
              5,
              {{Key::Down}, {Key::Left}, {Key::Down}},
              13,
              13},
        Moves{"upOnTheFirstLineStays", u"abc\r\nabc", 2, 2, {{Key::Up}}, 2, 2},
        Moves{"downOnTheLastLineStays", u"abc\r\nabc", 7, 7, {{Key::Down}}, 7, 7},
        Moves{"downCrossesAnEmptyLine", u"abc\r\n\r\nabc", 2, 2, {{Key::Down}}, 5, 5},
        Moves{"downAfterTheEmptyLineFindsTheX", u"abc\r\n\r\nabc", 2, 2, {{Key::Down}, {Key::Down}}, 9, 9},
        Moves{"downStepsAcrossLinesOfLoneCrs", u"a\r\rb", 1, 1, {{Key::Down}, {Key::Down}}, 4, 4},
        Moves{"downLandsAfterAWideSurrogatePair", u"xxxx\r\na\U0001F600b", 3, 3, {{Key::Down}}, 9, 9},
        Moves{"downLandsBeforeAWideSurrogatePair", u"xxxx\r\na\U0001F600b", 1, 1, {{Key::Down}}, 7, 7},
        Moves{"shiftDownSelectsALine", u"abc\r\nabc", 1, 1, {{Key::Down, shift}}, 1, 6},
        Moves{"shiftUpGivesItBack", u"abc\r\nabc", 1, 1, {{Key::Down, shift}, {Key::Up, shift}}, 1, 1},
        Moves{"downWithoutShiftDropsTheSelection", u"abc\r\nabc", 0, 2, {{Key::Down}}, 7, 7},
        Moves{"pageDownGoesAViewportOfLinesDown", numberedLines(10), 0, 0, {{Key::PageDown}}, 12, 12},
        Moves{"pageDownStopsAtTheLastLine",
              numberedLines(10),
              0,
              0,
              {{Key::PageDown}, {Key::PageDown}, {Key::PageDown}, {Key::PageDown}},
              36,
              36},
        Moves{"pageUpComesBack", numberedLines(10), 0, 0, {{Key::PageDown}, {Key::PageUp}}, 0, 0},
        Moves{"shiftPageDownSelects", numberedLines(10), 1, 1, {{Key::PageDown, shift}}, 1, 13}),
    [](const testing::TestParamInfo<Moves>& info) { return info.param.name; });

TEST(TextView, PageDownScrollsTheViewByAsManyLines) {
    Fixture fixture(200, 35, numberedLines(10));
    TextView& view = fixture.view;
    view.key(Key::Home, control);
    view.key(Key::PageDown);
    EXPECT_EQ(view.firstVisibleLine(), 3u);
    EXPECT_EQ(view.lineOf(view.active()), 3u);
}

TEST(TextView, SelectAllAndTheSelectedTextKeepTheProgramsExactText) {
    // Mixes the three kinds of line break, CR LF, a lone CR and a lone LF. Selected text must come
    // back with each as it was assigned, so positions in the view are positions in the program's
    // own string, here 10 units long.
    Fixture fixture(200, 100, u"ab\r\ncd\re\nf");
    TextView& view = fixture.view;
    view.select(1, 5);
    EXPECT_EQ(view.selectedText(), u"b\r\nc");
    view.selectAll();
    EXPECT_EQ(selection(view), std::make_pair(std::size_t{0}, std::size_t{10}));
    EXPECT_EQ(view.selectedText(), u"ab\r\ncd\re\nf");
}

TEST(TextView, SelectingInsideAPairTakesThePairsStart) {
    Fixture fixture(200, 100, u"ab\r\nc\U0001F600");
    // Both ends fall inside something that cannot be split: 3 lies between the CR and the LF and
    // moves back to 2, and 6 lies between the two surrogates and moves back to 5.
    fixture.view.select(3, 6);
    EXPECT_EQ(selection(fixture.view), std::make_pair(std::size_t{2}, std::size_t{5}));
    // Positions past the end are held to the text's length, 7, instead of being refused.
    fixture.view.select(99, 99);
    EXPECT_EQ(selection(fixture.view), std::make_pair(std::size_t{7}, std::size_t{7}));
}

TEST(TextView, EveryAssignmentPutsTheCaretAtTheEndWithNothingSelected) {
    Fixture fixture(200, 100, u"gromf! gromf");
    TextView& view = fixture.view;
    // The texts cover different kinds of change in turn: one character added, some cut from the
    // end, a wholly different text, and a line break added.
    for (const std::u16string text : {u"gromf! gromf!", u"gromf! gro", u"x\ry", u"x\ry\r\n"}) {
        // Selecting first moves the caret away from the end, so an assignment that left the
        // selection alone would fail. The text before each assignment is at least three units
        // long, which keeps 0 to 3 in range.
        view.select(0, 3);
        assignText(view, text);
        EXPECT_EQ(selection(view), std::make_pair(text.size(), text.size()));
    }
}

// The point is in viewport pixels, so the horizontal scroll has to be added to its x before it is
// compared with the character edges. `want` is a position in the whole text, not within the line.
struct Hit {
    const char* name;
    Pixels scrollX;
    ViewPoint point;
    std::size_t want;
};

class HitTests : public testing::TestWithParam<Hit> {};

// "aWb": edges at 0, 10, 30, 40; "cd" from 5: 0, 10, 20; a surrogate pair and "i" from 9: 0, 20, 24.
TEST_P(HitTests, FindTheNearestCharacterEdge) {
    const Hit& hit = GetParam();
    // At 25 pixels the viewport is narrower than the widest line, 40, which makes a scroll to x 10
    // possible. The last line's 24 pixels and the caret just fit, so the assignment itself does
    // not scroll.
    Fixture fixture(25, 100, u"aWb\r\ncd\r\n\U0001F600i");
    TextView& view = fixture.view;
    view.scroll(Bar::Horizontal, ScrollAction::Track, hit.scrollX);
    view.scroll(Bar::Horizontal, ScrollAction::EndTrack);
    // Stops the case here if the view held the scroll to another value, since the expected
    // position would then mean nothing.
    ASSERT_EQ(view.scrollX(), hit.scrollX);
    EXPECT_EQ(view.positionAt(hit.point), hit.want);
}

// A character's middle decides which edge wins, and no point sits exactly on one. With the view
// scrolled by 10, viewport x 11 is x 21 in the line, just past the middle (20) of the "W" that
// spans 10 to 30, so the answer is its right edge, position 2. Points above or below the text use
// the first or last line but keep their x: {15, -30} is nearest to x 10 on the first line,
// position 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, HitTests,
    testing::Values(
        Hit{"leftHalfOfTheFirstCharacter", 0, {4, 5}, 0}, Hit{"rightHalfOfTheFirstCharacter", 0, {6, 5}, 1},
        Hit{"leftHalfOfAWideCharacter", 0, {19, 5}, 1}, Hit{"rightHalfOfAWideCharacter", 0, {21, 5}, 2},
        Hit{"pastTheLineEnd", 0, {500, 5}, 3}, Hit{"leftOfTheLine", 0, {-20, 15}, 5},
        Hit{"secondLine", 0, {14, 15}, 6}, Hit{"beforeASurrogatePair", 0, {9, 25}, 9},
        Hit{"afterASurrogatePairNeverInsideIt", 0, {11, 25}, 11}, Hit{"aNarrowCharacter", 0, {23, 25}, 12},
        Hit{"belowTheLastLine", 0, {5, 95}, 9}, Hit{"aboveTheFirstLine", 0, {15, -30}, 1},
        Hit{"scrolledAcross", 10, {0, 5}, 1}, Hit{"scrolledAcrossIntoAWideCharacter", 10, {11, 5}, 2}),
    [](const testing::TestParamInfo<Hit>& info) { return info.param.name; });

TEST(TextViewMouse, ClickPlacesDragSelectsShiftClickExtends) {
    Fixture fixture(200, 100, u"gromf! gromf!\r\ngromf!");
    TextView& view = fixture.view;
    // The edges around x 31 are 30 and 50, so the caret goes to position 3.
    view.mouseDown({31, 5});
    EXPECT_EQ(selection(view), std::make_pair(std::size_t{3}, std::size_t{3}));
    // The second line starts at 15, after thirteen characters and the CR LF, and x 12 is nearest
    // to its edge at 10, hence 16.
    view.mouseMove({12, 15});
    EXPECT_EQ(selection(view), std::make_pair(std::size_t{3}, std::size_t{16}));
    view.mouseUp();
    view.mouseMove({100, 5}); // no button held: nothing
    EXPECT_EQ(selection(view), std::make_pair(std::size_t{3}, std::size_t{16}));
    // Shift keeps the anchor from the earlier click and moves just the active end. The first
    // word's edges are 0, 10, 20, 30, 50, 60 and 70, so x 68 gives 6.
    view.mouseDown({68, 5}, shift);
    EXPECT_EQ(selection(view), std::make_pair(std::size_t{3}, std::size_t{6}));
    view.mouseUp();
}

TEST(TextViewMouse, DoubleClickSelectsAWordAndDragsByWords) {
    Fixture fixture(300, 100, u"gromf! gromf!  gromf!");
    TextView& view = fixture.view;
    // The first word covers x 0 to 70 and a blank follows, so the second word covers 80 to 150.
    view.mouseDown({95, 5}, {}, true); // inside the second word
    EXPECT_EQ(view.selectedText(), u"gromf!");
    EXPECT_EQ(selection(view), std::make_pair(std::size_t{7}, std::size_t{13}));
    view.mouseMove({170, 5}); // into the third word
    EXPECT_EQ(selection(view), std::make_pair(std::size_t{7}, std::size_t{21}));
    view.mouseMove({10, 5}); // into the first word: the double-clicked one stays selected
    // Dragging back past the double-clicked word swaps its ends: the anchor moves from 7 to the
    // word's far end, 13. With the anchor left at 7 the word would drop out of the selection.
    EXPECT_EQ(selection(view), std::make_pair(std::size_t{13}, std::size_t{0}));
    view.mouseUp();
    view.mouseDown({155, 5}, {}, true); // on the two blanks
    EXPECT_EQ(view.selectedText(), u"  ");
    view.mouseUp();
    view.mouseDown({500, 5}, {}, true); // past the line's end: its last word
    EXPECT_EQ(view.selectedText(), u"gromf!");
}

TEST(TextViewMouse, DraggingBelowTheViewportScrollsALineATick) {
    Fixture fixture(200, 50, numberedLines(100));
    TextView& view = fixture.view;
    view.key(Key::Home, control);
    view.mouseDown({2, 5});
    EXPECT_FALSE(view.wantsAutoscroll());
    // The point is 30 pixels below the viewport. The selection stops at the last visible line
    // until ticks scroll the view, so the speed comes from the timer and not from the mouse's
    // distance.
    view.mouseMove({2, 80});
    ASSERT_TRUE(view.wantsAutoscroll());
    EXPECT_EQ(view.lineOf(view.active()), 4u); // the last line in view
    for (int tick = 0; tick < 3; ++tick)
        view.autoscrollTick();
    EXPECT_EQ(view.firstVisibleLine(), 3u);
    EXPECT_EQ(view.lineOf(view.active()), 7u);
    EXPECT_EQ(view.anchor(), 0u);
    view.mouseUp();
    EXPECT_FALSE(view.wantsAutoscroll());
    // A timer tick may still arrive after the button is released; it must leave the view where it
    // is.
    view.autoscrollTick();
    EXPECT_EQ(view.firstVisibleLine(), 3u);
}

TEST(TextViewMouse, DraggingPastTheRightEdgeScrollsAcross) {
    Fixture fixture(100, 50, std::u16string(50, u'g'));
    TextView& view = fixture.view;
    view.key(Key::Home);
    ASSERT_EQ(view.scrollX(), 0);
    view.mouseDown({2, 5});
    // The x is held to the viewport's right edge, 100, so the drag selects ten characters and not
    // fifteen.
    view.mouseMove({150, 5});
    EXPECT_EQ(view.active(), 10u); // the viewport's edge
    view.autoscrollTick();
    view.autoscrollTick();
    // Sideways a tick moves by the average character width, here 8 pixels, so two ticks put the
    // right edge at 116. That lies between the edges 110 and 120, and 120 is nearer.
    EXPECT_EQ(view.scrollX(), 2 * metrics.averageCharWidth);
    EXPECT_EQ(view.xOf(view.active()), 120); // the edge character nearest the new right edge, 116
    view.mouseUp();
}

TEST(TextViewScrolling, AssignmentsScrollTheCaretIntoViewAndTheBarsFollow) {
    Fixture fixture(200, 55, numberedLines(100)); // 5 whole lines
    TextView& view = fixture.view;
    EXPECT_EQ(view.firstVisibleLine(), 95u);
    // The three numbers are the total, the page and the position, counted in lines for the
    // vertical bar. The position can go no further than total less page, 95.
    EXPECT_EQ(view.verticalBar(), (forms::ScrollBarState{100, 5, 95}));
    std::u16string text = numberedLines(50);
    assignText(view, text);
    EXPECT_EQ(view.firstVisibleLine(), 45u);
    view.key(Key::Home, control);
    EXPECT_EQ(view.firstVisibleLine(), 0u);
    // The added break makes an empty 51st line, and the caret goes to it. With five lines showing,
    // the top line is 51 - 5 = 46.
    assignText(view, text + u"\r\n"); // even when the caret was elsewhere
    EXPECT_EQ(view.firstVisibleLine(), 46u);
    assignText(view, u"a\rb\nc");
    EXPECT_EQ(view.firstVisibleLine(), 0u);
    EXPECT_FALSE(view.verticalBar().scrolls());
}

// Typing at the end of a long line: the view jumps a third of its width now and then, and between jumps
// the horizontal scroll bar does not change at all.
TEST(TextViewScrolling, TypingAtTheEndOfALongLineScrollsByAThirdOfTheViewport) {
    Fixture fixture(300, 50);
    TextView& view = fixture.view;
    std::u16string text;
    int jumps = 0;
    for (int key = 0; key < 200; ++key) {
        const Pixels before = view.scrollX();
        // Taken before the assignment, to show that a keystroke which does not scroll leaves
        // total, page and position alike.
        const forms::ScrollBarState barBefore = view.horizontalBar();
        text += u'g';
        assignText(view, text);
        const ViewRect caret = view.caretRect();
        ASSERT_GE(caret.left, 0) << "after " << text.size();
        ASSERT_LE(caret.right, 300) << "after " << text.size();
        // A key that fits must not touch the scroll bar even though the line grew by 10 pixels.
        if (view.scrollX() == before) {
            EXPECT_EQ(view.horizontalBar(), barBefore) << "after " << text.size();
            continue;
        }
        ++jumps;
        EXPECT_GE(view.scrollX() - before, 100) << "after " << text.size();
        // The caret's right side lands 100 pixels short of the right edge, so its left side is at
        // 199. At 30 keys the caret would cover 300 to 301, and the view goes to x 101. It then
        // fits up to 40 keys, where its left side is at 299, and the 41st key jumps again.
        EXPECT_EQ(caret.left, 200 - 1) << "after " << text.size(); // two thirds across
    }
    EXPECT_EQ(jumps, 16);                 // at 30 keys, then every 11
    for (int key = 0; key < 100; ++key) { // Backspace back: a third the other way
        const Pixels before = view.scrollX();
        text.pop_back();
        assignText(view, text);
        ASSERT_GE(view.caretRect().left, 0) << "after " << text.size();
        // Going back, nothing moves until the caret would leave on the left. The last jump, at 195
        // keys, left the view at x 1751; deleting down to 175 characters puts the caret at x 1750,
        // and the view moves to 1650.
        if (view.scrollX() != before) {
            EXPECT_EQ(view.caretRect().left, 100) << "after " << text.size();
        }
    }
}

TEST(TextViewScrolling, AThumbDragKeepsTheRangeThatTypingMadeUntilItEnds) {
    Fixture fixture(300, 50, std::u16string(100, u'g')); // 1000 pixels: the caret's jump leaves room beyond
    TextView& view = fixture.view;
    // The assignment's jump put the view's right edge beyond the line's 1000 pixels and the
    // caret's one, so the bar's total is larger than the text needs.
    const forms::ScrollBarState typed = view.horizontalBar();
    ASSERT_GT(typed.total, view.longestWidth() + 1);
    // Even at the far left, where that extra room is no longer in view, the total stays as it was,
    // because a range that changed during a drag would shift the thumb's scale under the mouse.
    view.scroll(Bar::Horizontal, ScrollAction::Track, 0);
    EXPECT_EQ(view.horizontalBar(), (forms::ScrollBarState{typed.total, 300, 0}));
    view.scroll(Bar::Horizontal, ScrollAction::Track, 500);
    EXPECT_EQ(view.horizontalBar(), (forms::ScrollBarState{typed.total, 300, 500}));
    // Ending the drag drops the extra room: the total falls to 1001, and the position stays, since
    // 500 is within the new range.
    view.scroll(Bar::Horizontal, ScrollAction::EndTrack);
    EXPECT_EQ(view.horizontalBar(), (forms::ScrollBarState{1001, 300, 500}));
}

// `track` matters for the Track action alone. `want` is a line number for the vertical bar and
// pixels for the horizontal one.
struct Scrolling {
    const char* name;
    Bar bar;
    ScrollAction action;
    std::int64_t track;
    std::int64_t want;
};

// A line of 100 "g" over 100 numbered lines, scrolled to line 50 and x 400: where the scrolling cases start.
std::u16string wideNumberedLines() { return std::u16string(100, u'g') + u"\r\n" + numberedLines(100); }

// Ending the horizontal drag lets the range settle to the text's own width, so the cases that
// follow start from a known range as well as a known position.
void scrollToLine50AndX400(TextView& view) {
    view.scroll(Bar::Vertical, ScrollAction::Track, 50);
    view.scroll(Bar::Horizontal, ScrollAction::Track, 400);
    view.scroll(Bar::Horizontal, ScrollAction::EndTrack);
}

class ScrollBarActions : public testing::TestWithParam<Scrolling> {};

// 100 lines of which 5 show, 1000 pixels across of which 300 show; the view starts at line 50 and x 400.
TEST_P(ScrollBarActions, MoveTheViewByLinesPagesOrToTheThumb) {
    const Scrolling& scrolling = GetParam();
    Fixture fixture(300, 55, wideNumberedLines());
    TextView& view = fixture.view;
    scrollToLine50AndX400(view);
    ASSERT_EQ(view.firstVisibleLine(), 50u);
    ASSERT_EQ(view.scrollX(), 400);
    view.scroll(scrolling.bar, scrolling.action, scrolling.track);
    EXPECT_EQ(scrolling.bar == Bar::Vertical ? Pixels(view.firstVisibleLine()) : view.scrollX(),
              scrolling.want);
}

// Counting the long first line there are 101 lines, so with five showing the top line can be at
// most 96. Across, the furthest x is 1001 - 300 = 701, which is why a page right from 400 still
// reaches 700 in full. Thumb positions outside the range are held to its ends: 1000 gives 96, and
// -5 gives 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScrollBarActions,
    testing::Values(Scrolling{"lineUp", Bar::Vertical, ScrollAction::LineBack, 0, 49},
                    Scrolling{"lineDown", Bar::Vertical, ScrollAction::LineForward, 0, 51},
                    Scrolling{"pageUp", Bar::Vertical, ScrollAction::PageBack, 0, 45},
                    Scrolling{"pageDown", Bar::Vertical, ScrollAction::PageForward, 0, 55},
                    Scrolling{"top", Bar::Vertical, ScrollAction::ToStart, 0, 0},
                    Scrolling{"bottomShowsTheLastLineAtTheBottom", Bar::Vertical, ScrollAction::ToEnd, 0, 96},
                    Scrolling{"thumb", Bar::Vertical, ScrollAction::Track, 17, 17},
                    Scrolling{"thumbPastTheEnd", Bar::Vertical, ScrollAction::Track, 1000, 96},
                    Scrolling{"lineLeft", Bar::Horizontal, ScrollAction::LineBack, 0, 392},
                    Scrolling{"lineRight", Bar::Horizontal, ScrollAction::LineForward, 0, 408},
                    Scrolling{"pageLeft", Bar::Horizontal, ScrollAction::PageBack, 0, 100},
                    Scrolling{"pageRight", Bar::Horizontal, ScrollAction::PageForward, 0, 700},
                    Scrolling{"leftEnd", Bar::Horizontal, ScrollAction::ToStart, 0, 0},
                    Scrolling{"rightEnd", Bar::Horizontal, ScrollAction::ToEnd, 0, 701},
                    Scrolling{"thumbBeforeTheStart", Bar::Horizontal, ScrollAction::Track, -5, 0}),
    [](const testing::TestParamInfo<Scrolling>& info) { return info.param.name; });

struct Wheel {
    const char* name;
    std::vector<std::pair<int, int>> turns; // up, right, each in 120ths of a notch
    Modifiers modifiers;
    std::size_t wantFirstLine;
    Pixels wantScrollX;
};

class WheelTurns : public testing::TestWithParam<Wheel> {};

// From line 50 and x 400, 3 lines or 3 characters (8 pixels each) a notch.
TEST_P(WheelTurns, ScrollByTheDesktopsLinesOrCharacters) {
    const Wheel& wheel = GetParam();
    Fixture fixture(300, 55, wideNumberedLines());
    TextView& view = fixture.view;
    scrollToLine50AndX400(view);
    // Remembered because the wheel moves just the view: the caret stays in its place in the text
    // even when it goes out of sight.
    const std::size_t caret = view.active();
    for (auto [up, right] : wheel.turns)
        view.wheel(up, right, wheel.modifiers);
    EXPECT_EQ(view.firstVisibleLine(), wheel.wantFirstLine);
    EXPECT_EQ(view.scrollX(), wheel.wantScrollX);
    EXPECT_EQ(view.active(), caret);
}

// Parts of a notch are kept until they make a whole line: 4 x 20 is two thirds of a notch, two
// lines. A change of direction discards the remainder: after 30 up, which moves nothing, each 40
// down is a full line and the view ends at 52, whereas a kept remainder would give 51.
INSTANTIATE_TEST_SUITE_P(
    Cases, WheelTurns,
    testing::Values(Wheel{"awayScrollsUp", {{120, 0}}, {}, 47, 400},
                    Wheel{"towardsScrollsDown", {{-240, 0}}, {}, 56, 400},
                    Wheel{"partsOfANotchAddUp", {{20, 0}, {20, 0}, {20, 0}, {20, 0}}, {}, 48, 400},
                    Wheel{"aTurnBackDropsWhatWasLeftOver", {{30, 0}, {-40, 0}, {-40, 0}}, {}, 52, 400},
                    Wheel{"sidewaysScrollsAcross", {{0, 120}}, {}, 50, 424},
                    Wheel{"shiftTowardsScrollsRight", {{-120, 0}}, shift, 50, 424},
                    Wheel{"shiftAwayScrollsLeft", {{120, 0}}, shift, 50, 376},
                    Wheel{"notPastTheTop", {{120 * 30, 0}}, {}, 0, 400}),
    [](const testing::TestParamInfo<Wheel>& info) { return info.param.name; });

TEST(TextViewScrolling, AWiderViewportThatHoldsEveryLineShowsThemFromTheirStart) {
    Fixture fixture(300, 50, std::u16string(40, u'g'));
    TextView& view = fixture.view;
    // The line is 400 pixels wide in a viewport of 300, so the caret at its end has already
    // scrolled the view. The resize below needs that scroll to have something to undo.
    ASSERT_GT(view.scrollX(), 0);
    // 600 pixels hold the whole line and the caret, so the scroll must return to 0 and not leave
    // blank room on the right.
    view.setViewport(600, 50);
    EXPECT_EQ(view.scrollX(), 0);
    view.setViewport(100, 50); // narrower again: the caret it showed stays in view
    EXPECT_LE(view.caretRect().right, 100);
    EXPECT_GE(view.caretRect().left, 0);
}

TEST(TextViewPainting, ALongLineScrolledAcrossPaintsOnlyWhatShowsWithItsSelection) {
    Fixture fixture(95, 30, std::u16string(100, u'g') + u"\r\nab");
    TextView& view = fixture.view;
    view.select(95, 98);
    // The active end, 98, is at x 980. A third of 95 is 31 in whole pixels, so the view starts at
    // 917.
    ASSERT_EQ(view.scrollX(), 980 + 1 - 95 + 31); // the caret two thirds across
    const std::vector<forms::PaintLine> lines = view.paintLines();
    ASSERT_EQ(lines.size(), 2u);
    const forms::PaintLine& first = lines[0];
    // The view shows x 917 to 1012; a character whose overhang may reach into it is drawn too.
    EXPECT_EQ(std::make_pair(first.start, first.end), std::make_pair(std::size_t{90}, std::size_t{100}));
    // Character 90 spans 900 to 910, wholly left of the view, but the overhang of 8 can reach 918.
    // The piece therefore starts at a negative left, -17.
    EXPECT_EQ(first.left, 900 - 917);
    // The character just before the piece is passed along so that kerning between it and the
    // piece's first character is not lost where the line is cut.
    EXPECT_EQ(first.before, U'g');
    EXPECT_EQ(std::make_pair(first.selectedStart, first.selectedEnd),
              std::make_pair(std::size_t{95}, std::size_t{98}));
    // Viewport pixels again: 950 - 917 and 980 - 917.
    EXPECT_EQ(std::make_pair(first.selectedLeft, first.selectedRight),
              std::make_pair(Pixels{33}, Pixels{63}));
    const forms::PaintLine& second = lines[1];
    // "ab" ends at x 20, far left of the view, so its piece is empty and placed at the line's end,
    // 104. The line is still listed, with its top.
    EXPECT_EQ(std::make_pair(second.start, second.end), std::make_pair(std::size_t{104}, std::size_t{104}));
    EXPECT_EQ(second.top, 10);
    EXPECT_EQ(second.selectedStart, second.selectedEnd);
}

TEST(TextViewPainting, AKeyAtTheEndRepaintsOnlyTheEndOfItsLine) {
    Fixture fixture(300, 100, u"gromf!\r\ngr");
    TextView& view = fixture.view;
    (void)view.takeDirty();
    assignText(view, u"gromf!\r\ngro");
    // From the old end (20) less an italic overhang (8) to the right edge, on the second line.
    EXPECT_EQ(view.takeDirty(), (ViewRect{12, 10, 300, 20}));
    // The deleted character stood from 20 to 30, so the same rectangle clears it.
    assignText(view, u"gromf!\r\ngr");
    EXPECT_EQ(view.takeDirty(), (ViewRect{12, 10, 300, 20}));
    assignText(view, u"gromf!\r\ngr\r\n");
    EXPECT_EQ(view.takeDirty(), (ViewRect{0, 10, 300, 100})); // a new line: everything below, and its caret
    // Taking the area also empties it; a second call with no change in between has nothing to
    // report.
    EXPECT_TRUE(view.takeDirty().empty());
    view.key(Key::Up);
    EXPECT_EQ(view.takeDirty(), (ViewRect{0, 10, 1, 30})); // the caret's old and new places
    view.key(Key::End, shift);
    EXPECT_EQ(view.takeDirty(), (ViewRect{0, 10, 300, 20})); // the selection's line
    view.scroll(Bar::Vertical, ScrollAction::LineForward);
    EXPECT_TRUE(view.takeDirty().empty()); // nothing to scroll
    assignText(view, u"x");
    EXPECT_EQ(view.takeDirty(), view.viewport()); // a replacement
}

} // namespace
