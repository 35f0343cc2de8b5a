// The rules that the forms core gives every backend, on the scripted backend: Ctrl+A and the clipboard by
// each platform's convention, a menu title's Click as its menu opens, the font fallback, the tab order and
// the words of a failure.
#include "forms/core/FailureText.hpp"
#include "forms/core/Forms.hpp"
#include "forms/scripted/ScriptedPlatform.hpp"

#include "ui/Program.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using forms::BoxKey;
using forms::KeyEvent;
using scripted::ScriptedPlatform;
using scripted::ScriptedWindow;

KeyEvent ctrl(char16_t letter) { return {.text = {letter}, .letter = letter, .ctrl = true}; }
KeyEvent named(KeyEvent::Name name, bool shift = false, bool ctrl = false) {
    return {.name = name, .shift = shift, .ctrl = ctrl};
}

struct PlatformCase {
    const char* name;
    const forms::Conventions& conventions;
    std::u16string selectedByCtrlA; // what Ctrl+Insert copies after Ctrl+A: all, or nothing new
    std::u16string copiedOverBreaks;
};

void PrintTo(const PlatformCase& platform, std::ostream* out) { *out << platform.name; }

class Conventions : public testing::TestWithParam<PlatformCase> {
protected:
    void SetUp() override {
        ui::defineWindows(runtime);
        runtime.start(ui::startupWindow);
        platform.setClipboard(u"BEFORE");
    }
    ScriptedWindow& pad() const { return *platform.window("frmPad"); }
    void key(const KeyEvent& key, std::optional<BoxKey> boxKey = std::nullopt) { pad().key(key, boxKey); }
    void type(std::u16string_view keys) {
        for (char16_t unit : keys)
            key({.text = {unit}});
    }

    ScriptedPlatform platform{{}, GetParam().conventions};
    forms::Runtime runtime{platform};
};

TEST_P(Conventions, CtrlAAppendsItsLetterAndSelectsAllOnlyWhereThePlatformDoes) {
    type(u"abc");
    key(ctrl(u'a'));
    EXPECT_EQ(pad().state("Text1").text, u"grom");
    key(named(KeyEvent::Name::Other, false, true), BoxKey::Insert);
    EXPECT_EQ(platform.clipboard(), GetParam().selectedByCtrlA);
    // Ctrl+Shift+A makes the same code, and selects nothing on any platform.
    key({.text = {u'A'}, .letter = u'a', .shift = true, .ctrl = true});
    EXPECT_EQ(pad().state("Text1").text, u"gromf");
    key(ctrl(u'c'));
    EXPECT_EQ(platform.clipboard(), GetParam().selectedByCtrlA);
}

TEST_P(Conventions, TheClipboardTakesThePlatformsLineBreaks) {
    type(u"ab");
    key(named(KeyEvent::Name::Enter));
    type(u"ab");
    key(named(KeyEvent::Name::Enter));
    key(named(KeyEvent::Name::Backspace));
    type(u"a");
    key(named(KeyEvent::Name::Other, true, true), BoxKey::Home);
    key(ctrl(u'c')); // copies first, then appends its letter
    EXPECT_EQ(platform.clipboard(), GetParam().copiedOverBreaks);
    EXPECT_EQ(pad().state("Text1").text, u"gr\r\ngr\r g"); // a lone CR among them
}

INSTANTIATE_TEST_SUITE_P(
    , Conventions,
    testing::Values(PlatformCase{"windows", forms::windowsConventions, u"BEFORE", u"gr\r\ngr\r\n "},
                    PlatformCase{"linux", forms::linuxConventions, u"grom", u"gr\ngr\n "},
                    PlatformCase{"web", forms::webConventions, u"grom", u"gr\ngr\n "}),
    [](const auto& info) { return std::string(info.param.name); });

// The copy keys, one answer for every backend: Ctrl+C and Ctrl+Insert copy, nothing else with Insert does.
TEST(CopyKeys, OnlyCtrlCAndCtrlInsertCopy) {
    EXPECT_TRUE(forms::copiesFirst(u"\x03"));
    EXPECT_FALSE(forms::copiesFirst(u"\x01"));
    struct Case {
        bool shift, ctrl, alt, copies;
    };
    for (const Case& c :
         {Case{false, true, false, true}, Case{true, true, false, false}, Case{false, true, true, false},
          Case{true, false, false, false}, Case{false, false, false, false}})
        EXPECT_EQ(forms::insertCopies(c.shift, c.ctrl, c.alt), c.copies)
            << "shift " << c.shift << ", ctrl " << c.ctrl << ", alt " << c.alt;
}

// A window with a menu whose title and item each count their Clicks.
const forms::WindowDesign menuDesign{
    .name = "frmMenu",
    .caption = u"Menu",
    .clientWidth = 3000,
    .clientHeight = 2000,
    .menu = {{.name = "mnuFile", .caption = u"&File", .items = {{.name = "mnuFileGo", .caption = u"&Go"}}},
             {.name = "mnuHelp",
              .caption = u"&Help",
              .items = {{.name = "mnuHelpAbout", .caption = u"&About"}}}},
};

std::vector<std::string> clicks;

class FrmMenu : public forms::Form {
public:
    explicit FrmMenu(forms::Runtime& runtime) : Form(runtime, menuDesign) {
        for (const char* name : {"mnuFile", "mnuFileGo", "mnuHelp", "mnuHelpAbout"})
            onClick(name, [name] { clicks.push_back(name); });
    }
};

TEST(MenuTitle, ClicksAsItsMenuOpensByEveryWayIn) {
    clicks.clear();
    ScriptedPlatform platform;
    forms::Runtime runtime(platform);
    runtime.define("frmMenu", [](forms::Runtime& rt) { return std::make_unique<FrmMenu>(rt); });
    runtime.start("frmMenu");
    ScriptedWindow& window = *platform.window("frmMenu");
    window.key({.text = u"f", .alt = true}); // Alt+F opens File
    EXPECT_EQ(window.openedMenu(), &menuDesign.menu[0]);
    window.key({.text = u"g"});                // Go
    window.key(named(KeyEvent::Name::Other));  // nothing open: the key goes nowhere
    window.key({.text = u"h", .alt = true});   // Alt+H opens Help
    window.key(named(KeyEvent::Name::Escape)); // closes it, the menu bar still chosen
    window.key({.text = u"f"});                // and F opens File from there
    EXPECT_EQ(clicks, (std::vector<std::string>{"mnuFile", "mnuFileGo", "mnuHelp", "mnuFile"}));
}

TEST(Fonts, AControlTakesItsOwnElseItsWindowsElseThePlatformsDefault) {
    const forms::Font own{u"Verdana", 14.25f, true, false}, windows{u"Tahoma", 8.25f, false, true};
    forms::WindowDesign window{.name = "w", .font = windows};
    window.controls = {{.name = "own", .kind = forms::ControlKind::Label, .font = own},
                       {.name = "inherits", .kind = forms::ControlKind::CommandButton}};
    EXPECT_EQ(forms::fontOf(window, window.controls[0]), &*window.controls[0].font);
    EXPECT_EQ(forms::fontOf(window, window.controls[1]), &*window.font);
    window.font.reset();
    EXPECT_EQ(forms::fontOf(window, window.controls[1]), nullptr);
}

TEST(Focus, TabOrderTakesFocusableControlsByTabIndexTheDesignsOrderBreakingTies) {
    using Kind = forms::ControlKind;
    const forms::WindowDesign window{
        .name = "w",
        .controls = {{.name = "label", .kind = Kind::Label, .tabIndex = 0},
                     {.name = "later", .kind = Kind::CommandButton, .tabIndex = 2},
                     {.name = "text", .kind = Kind::TextBox, .tabIndex = 1},
                     {.name = "picture", .kind = Kind::Picture, .tabIndex = 0},
                     {.name = "tied", .kind = Kind::CommandButton, .tabIndex = 1}}};
    EXPECT_EQ(forms::tabOrder(window), (std::vector<std::size_t>{2, 4, 1}));
    EXPECT_EQ(forms::firstFocus(window), 2u);
    EXPECT_EQ(forms::firstFocus(forms::WindowDesign{.name = "bare", .controls = {window.controls[0]}}),
              forms::noControl);
    // Tab goes round that order, Shift+Tab back; from a control outside it, to its first.
    const std::pair<std::size_t, bool> froms[] = {{2, false}, {4, false}, {1, false}, {2, true}, {0, false}};
    const std::size_t tos[] = {4, 1, 2, 1, 2};
    for (std::size_t i = 0; i < std::size(froms); ++i)
        EXPECT_EQ(forms::nextFocus(window, froms[i].first, froms[i].second), tos[i])
            << "from " << froms[i].first << (froms[i].second ? " back" : "");
    EXPECT_EQ(
        forms::nextFocus(forms::WindowDesign{.name = "bare", .controls = {window.controls[0]}}, 0, false),
        forms::noControl);
}

TEST(FailureText, SaysWhetherTheProgramGoesOn) {
    EXPECT_EQ(forms::failureText("GromfPad", "cannot create the window frmPad", true),
              "GromfPad cannot go on: cannot create the window frmPad");
    EXPECT_EQ(forms::failureText("GromfPad", "cannot create the control frmAbout.Command1", false),
              "GromfPad goes on without that window: cannot create the control frmAbout.Command1");
}

} // namespace
