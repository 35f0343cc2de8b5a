// The desktop text box's controller: which keys it takes and what they do, what its context menu offers,
// what the backend hears after each change, and the character widths it keeps.
#include "TestMeasurer.hpp"

#include "forms/text/TextBoxController.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using forms::Bar;
using forms::BoxKey;
using forms::MenuItem;
using forms::Modifiers;
using forms::Pixels;
using forms::ScrollAction;
using forms::ScrollBarState;
using forms::TextBoxController;
using forms::ViewPoint;
using forms::ViewRect;

constexpr forms::TextMetrics metrics{.lineHeight = 10, .averageCharWidth = 8, .caretWidth = 1};
constexpr Modifiers none{}, shift{.shift = true}, control{.control = true}, alt{.alt = true},
    shiftControl{.shift = true, .control = true}, shiftAlt{.shift = true, .alt = true};

// Keeps what the controller tells it.
class Host final : public forms::TextBoxHost {
public:
    int textChanges = 0;
    std::string told; // 't' for each change of the text, 'c' for each move of the caret, in order
    std::vector<ViewRect> invalidated;
    ScrollBarState bars[2];
    std::vector<ViewRect> carets;
    std::vector<bool> selections; // each change of the selection: whether the caret moved with it
    std::optional<bool> autoscroll;
    std::vector<ViewPoint> menus;
    std::vector<std::u16string> clipboard;

    void textChanged() override {
        ++textChanges;
        told += 't';
    }
    void invalidate(const ViewRect& area) override { invalidated.push_back(area); }
    void updateBar(Bar bar, const ScrollBarState& state) override {
        bars[bar == Bar::Vertical ? 0 : 1] = state;
    }
    void caretMoved(const ViewRect& caret) override {
        carets.push_back(caret);
        told += 'c';
    }
    void selectionChanged(bool activeMoved) override { selections.push_back(activeMoved); }
    void setAutoscroll(bool on) override { autoscroll = on; }
    void showContextMenu(ViewPoint at) override { menus.push_back(at); }
    void toClipboard(std::u16string_view selected) override { clipboard.emplace_back(selected); }

    void forget() { *this = Host(); }
};

// A box of three lines of 200 pixels, holding `text` with the caret at its end.
struct Fixture {
    explicit Fixture(std::u16string text = u"") {
        box.remeasure(metrics);
        box.setViewport(200, 35);
        box.assign(std::move(text));
        host.forget();
    }
    TestMeasurer measurer;
    Host host;
    TextBoxController box{host, measurer};
};

std::u16string lines(int count) {
    std::u16string text;
    for (int i = 0; i < count; ++i)
        text += i == 0 ? u"gromf!" : u"\r\ngromf!";
    return text;
}

struct KeyCase {
    const char* name;
    BoxKey key;
    Modifiers modifiers;
    bool taken;
    std::size_t anchor, active; // after it, from "gro" selected in "gromf! gromf\r\ngr" (anchor 0, caret 3)
    bool copies = false, opensMenu = false;
};

class BoxKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(BoxKeys, DoWhatATextBoxDoes) {
    const KeyCase& key = GetParam();
    Fixture fixture(u"gromf! gromf\r\ngr");
    fixture.box.select(0, 3); // "gro" selected, the caret after it
    fixture.host.forget();
    EXPECT_EQ(fixture.box.takes(key.key, key.modifiers), key.taken);
    EXPECT_EQ(fixture.box.key(key.key, key.modifiers), key.taken);
    EXPECT_EQ(std::make_pair(fixture.box.view().anchor(), fixture.box.view().active()),
              std::make_pair(key.anchor, key.active));
    EXPECT_EQ(fixture.host.clipboard,
              key.copies ? std::vector<std::u16string>{u"gro"} : std::vector<std::u16string>{});
    ASSERT_EQ(fixture.host.menus.size(), key.opensMenu ? 1u : 0u);
    if (key.opensMenu) {
        // Just below the caret, which stands after "gro" on the first line.
        EXPECT_EQ(fixture.host.menus[0].x, 30);
        EXPECT_EQ(fixture.host.menus[0].y, 10);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BoxKeys,
    testing::Values(KeyCase{"rightCollapsesTheSelection", BoxKey::Right, none, true, 3, 3},
                    KeyCase{"shiftLeftShrinksIt", BoxKey::Left, shift, true, 0, 2},
                    KeyCase{"controlRightGoesToTheNextWord", BoxKey::Right, control, true, 7, 7},
                    KeyCase{"downGoesToTheNextLine", BoxKey::Down, none, true, 16, 16},
                    KeyCase{"shiftEndSelectsToTheLineEnd", BoxKey::End, shift, true, 0, 12},
                    KeyCase{"controlEndGoesToTheTextEnd", BoxKey::End, control, true, 16, 16},
                    KeyCase{"shiftControlHomeSelectsToTheStart", BoxKey::Home, shiftControl, true, 0, 0},
                    KeyCase{"pageDownGoesAPageDown", BoxKey::PageDown, none, true, 16, 16},
                    KeyCase{"altLeftIsTheWindows", BoxKey::Left, alt, false, 0, 3},
                    KeyCase{"controlInsertCopies", BoxKey::Insert, control, true, 0, 3, true},
                    KeyCase{"shiftInsertIsLeftAlone", BoxKey::Insert, shift, false, 0, 3},
                    KeyCase{"insertAloneIsNotTaken", BoxKey::Insert, none, false, 0, 3},
                    KeyCase{"shiftControlInsertIsNotCopy", BoxKey::Insert, shiftControl, false, 0, 3},
                    KeyCase{"theMenuKeyOpensTheMenu", BoxKey::Menu, none, true, 0, 3, false, true},
                    KeyCase{"shiftF10OpensTheMenu", BoxKey::F10, shift, true, 0, 3, false, true},
                    KeyCase{"f10AloneIsTheMenuBars", BoxKey::F10, none, false, 0, 3},
                    KeyCase{"shiftControlF10IsNotTheMenu", BoxKey::F10, shiftControl, false, 0, 3},
                    KeyCase{"shiftAltF10IsTheWindows", BoxKey::F10, shiftAlt, false, 0, 3}),
    [](const testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

struct MenuState {
    const char* name;
    std::u16string text;
    bool selectAll; // select everything before opening the menu
    std::vector<MenuItem> offered;
};

class BoxContextMenu : public testing::TestWithParam<MenuState> {};

// A locked box offers copying while something is selected and selecting while there is text; editing never.
TEST_P(BoxContextMenu, OffersOnlyWhatLeavesTheTextAsItIs) {
    const MenuState& state = GetParam();
    Fixture fixture(state.text);
    if (state.selectAll) fixture.box.selectAll();
    std::vector<MenuItem> offered;
    for (const forms::MenuEntry entry : fixture.box.contextMenu())
        if (entry.enabled) offered.push_back(entry.item);
    EXPECT_EQ(offered, state.offered);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BoxContextMenu,
    testing::Values(MenuState{"emptyText", u"", false, {}}, MenuState{"emptyTextAllSelected", u"", true, {}},
                    MenuState{"textWithNothingSelected", u"gromf", false, {MenuItem::SelectAll}},
                    MenuState{"textAllSelected", u"gromf", true, {MenuItem::Copy, MenuItem::SelectAll}}),
    [](const testing::TestParamInfo<MenuState>& info) { return info.param.name; });

TEST(BoxMenuItems, SelectAndCopy) {
    Fixture fixture(u"gromf\r\ngr");
    fixture.box.choose(MenuItem::SelectAll);
    EXPECT_EQ(fixture.box.view().selectedText(), u"gromf\r\ngr");
    fixture.box.choose(MenuItem::Copy);
    // The program's own line breaks: the backend writes its platform's.
    EXPECT_EQ(fixture.host.clipboard, std::vector<std::u16string>{u"gromf\r\ngr"});
    for (MenuItem item : {MenuItem::Undo, MenuItem::Cut, MenuItem::Paste, MenuItem::Delete})
        fixture.box.choose(item);
    EXPECT_EQ(fixture.box.view().text(), u"gromf\r\ngr");
    EXPECT_EQ(fixture.host.clipboard.size(), 1u);
}

TEST(BoxHost, HearsOfAChangedTextBeforeItsCaret) {
    Fixture fixture(u"gromf");
    fixture.box.assign(u"gromf!");
    EXPECT_EQ(fixture.host.told, "tc");
    ASSERT_EQ(fixture.host.carets.size(), 1u);
    EXPECT_EQ(fixture.host.carets[0].left, 70); // after "gromf!", 'm' 20 pixels and the others 10
    EXPECT_EQ(fixture.host.selections, std::vector<bool>{true});
    EXPECT_FALSE(fixture.host.invalidated.empty());
    fixture.host.forget();
    fixture.box.assign(u"gromf!");
    EXPECT_EQ(fixture.host.textChanges, 0) << "the same text told as a change";
    EXPECT_TRUE(fixture.host.carets.empty()) << "a caret that stayed told as moved";
    fixture.box.assign(u"xy");
    EXPECT_EQ(fixture.host.textChanges, 1);
}

TEST(BoxHost, HearsWhereTheBarsGo) {
    Fixture fixture(lines(20));
    EXPECT_EQ(fixture.box.view().firstVisibleLine(), 17u); // the caret's end in view
    fixture.box.scroll(Bar::Vertical, ScrollAction::ToStart);
    EXPECT_EQ(fixture.host.bars[0], fixture.box.view().verticalBar());
    EXPECT_EQ(fixture.host.bars[0].position, 0);
    fixture.box.scroll(Bar::Vertical, ScrollAction::PageForward);
    EXPECT_EQ(fixture.host.bars[0].position, 3);
    fixture.box.wheel(-120, 0, none); // a notch towards the user
    EXPECT_EQ(fixture.host.bars[0].position, 6);
    fixture.box.wheel(-120, 0, shift); // across, and there is nothing to scroll across
    EXPECT_EQ(fixture.host.bars[0].position, 6);
    EXPECT_EQ(fixture.host.bars[1].position, 0);
    // The caret stayed at the text's end, out of view; the screen moved under it.
    EXPECT_EQ(fixture.box.view().active(), fixture.box.view().text().size());
    EXPECT_FALSE(fixture.host.carets.empty());
    EXPECT_TRUE(fixture.host.selections.empty());
}

TEST(BoxHost, RunsTheAutoscrollTimerOnlyWhileADragIsOutside) {
    Fixture fixture(lines(20));
    fixture.box.scroll(Bar::Vertical, ScrollAction::ToStart);
    fixture.box.mouseDown({5, 5}, none, false);
    fixture.box.mouseMove({5, 20});
    EXPECT_EQ(fixture.host.autoscroll, std::nullopt);
    fixture.box.mouseMove({5, 50}); // below the viewport
    EXPECT_EQ(fixture.host.autoscroll, true);
    fixture.box.autoscrollTick();
    EXPECT_EQ(fixture.box.view().firstVisibleLine(), 1u);
    fixture.box.mouseUp();
    EXPECT_EQ(fixture.host.autoscroll, false);
}

// Counts what it is asked to measure: 10 pixels a character, 'm' 20, and "rg" kerned by -3.
class CountingMeasurer final : public forms::CharacterMeasurer {
public:
    std::u32string asked;
    void newFont() { forgetAdvances(); }
    Pixels kerning(char32_t before, char32_t c) const override {
        return before == U'r' && c == U'g' ? -3 : 0;
    }

private:
    Pixels measureAdvance(char32_t c) override {
        asked += c;
        return c == U'm' ? 20 : 10;
    }
};

TEST(CharacterWidths, AreAskedOfTheFontOnceAndAddUpAcrossPieces) {
    CountingMeasurer measurer;
    EXPECT_EQ(measurer.width(u"gromf", 0), 60);
    EXPECT_EQ(measurer.asked, U"gromf");
    // Cut anywhere, told the character before each piece, a line is as wide as measured whole.
    EXPECT_EQ(measurer.width(u"grg", 0), measurer.width(u"gr", 0) + measurer.width(u"g", U'r'));
    EXPECT_EQ(measurer.width(u"grg", 0), 27);
    EXPECT_EQ(measurer.asked, U"gromf");
    measurer.newFont();
    EXPECT_EQ(measurer.width(u"mm", 0), 40);
    EXPECT_EQ(measurer.asked, U"gromfm");
}

} // namespace
