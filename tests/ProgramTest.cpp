// The whole program on the scripted backend, driven as a user would drive it.
#include "forms/scripted/ScriptedPlatform.hpp"

#include "cycle/Module1.hpp"
#include "ui/Program.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using scripted::ScriptedWindow;
using scripted::Twips;

class Program : public testing::Test {
protected:
    void SetUp() override {
        Module1::intNextLetter = 4; // left over from an earlier window: Load must reset it
        ui::defineWindows(runtime);
        runtime.start(ui::startupWindow);
        ASSERT_NE(pad(), nullptr);
    }
    ScriptedWindow* pad() const { return platform.window("frmPad"); }
    ScriptedWindow* about() const { return platform.window("frmAbout"); }
    std::u16string text1() const { return pad()->state("Text1").text; }
    std::pair<Twips, Twips> text1Size() const {
        return {pad()->state("Text1").width, pad()->state("Text1").height};
    }
    bool ended() const { return platform.quitRequested() && runtime.loadedCount() == 0; }

    scripted::ScriptedPlatform platform;
    forms::Runtime runtime{platform};
};

TEST_F(Program, StartsShownWithAFreshCycleAndTheTextAreaFittedToTheWindow) {
    EXPECT_TRUE(pad()->visible());
    EXPECT_EQ(pad()->timesShown(), 1);
    EXPECT_EQ(about(), nullptr);
    // The scripted frame takes the 8 x 45 pixels the resize rule allows for: the text area fills the client
    // area.
    EXPECT_EQ(text1Size(), std::make_pair(Twips{8415}, Twips{6360}));
    pad()->type(u"x");
    EXPECT_EQ(text1(), u"g");
}

TEST_F(Program, TypingEnterAndBackspaceGoThroughTheLetterCycle) {
    pad()->type(u"Hello, World");
    EXPECT_EQ(text1(), u"gromf! gromf");
    pad()->type(u"\r");
    pad()->type(u"ab");
    EXPECT_EQ(text1(), u"gromf! gromf\r\ngr");
    pad()->type(u"\b\b\b");
    EXPECT_EQ(text1(), u"gromf! gromf\r");
    pad()->type(u"z");
    EXPECT_EQ(text1(), u"gromf! gromf\r ");
}

TEST_F(Program, TheResizeRuleFollowsEverySizeChangeAndNeverGoesNegative) {
    struct Step {
        const char* what;
        void (*act)(ScriptedWindow&);
        Twips width, height;
    };
    const Step steps[] = {
        {"larger", [](ScriptedWindow& w) { w.resizeOuter(12000, 9000); }, 11880, 8325},
        {"the designed outer size", [](ScriptedWindow& w) { w.resizeOuter(8535, 7035); }, 8415, 6360},
        {"minimised", [](ScriptedWindow& w) { w.minimise(); }, ScriptedWindow::minimisedWidth - 120, 0},
        {"restored", [](ScriptedWindow& w) { w.restore(); }, 8415, 6360},
        {"maximised", [](ScriptedWindow& w) { w.maximise(15360, 11520); }, 15240, 10845},
        {"restored again", [](ScriptedWindow& w) { w.restore(); }, 8415, 6360},
        {"smaller than the frame", [](ScriptedWindow& w) { w.resizeOuter(60, 300); }, 0, 0},
        {"odd twips", [](ScriptedWindow& w) { w.resizeOuter(1000.5f, 700.25f); }, 880.5f, 25.25f},
    };
    for (const Step& step : steps) {
        step.act(*pad());
        EXPECT_EQ(text1Size(), std::make_pair(step.width, step.height)) << step.what;
    }
    EXPECT_TRUE(std::ranges::none_of(platform.sizesGiven(), [](Twips size) { return size < 0; }));
}

TEST_F(Program, AboutTwiceGivesOneWindowBroughtForward) {
    pad()->clickMenu("mnuFileAbout");
    ScriptedWindow* first = about();
    ASSERT_NE(first, nullptr);
    pad()->clickMenu("mnuFileAbout");
    EXPECT_EQ(about(), first);
    EXPECT_EQ(platform.windowCount(), 2u);
    EXPECT_EQ(first->timesShown(), 2);
    EXPECT_TRUE(first->visible());
}

TEST_F(Program, TypingStillWorksWhileAboutIsOpen) {
    pad()->clickMenu("mnuFileAbout");
    pad()->type(u"abc");
    EXPECT_EQ(text1(), u"gro");
}

TEST_F(Program, ExitWithAboutOpenLeavesAboutRunningUntilOk) {
    pad()->type(u"abc");
    pad()->clickMenu("mnuFileAbout");
    pad()->clickMenu("mnuFileExit");
    EXPECT_EQ(pad(), nullptr);
    ASSERT_NE(about(), nullptr);
    EXPECT_FALSE(platform.quitRequested());
    about()->clickButton("Command1");
    EXPECT_EQ(about(), nullptr);
    EXPECT_TRUE(ended());
}

TEST_F(Program, ExitOrTheCloseButtonEndsAtOnceWithoutAbout) {
    for (bool viaMenu : {true, false}) {
        scripted::ScriptedPlatform platform;
        forms::Runtime runtime{platform};
        ui::defineWindows(runtime);
        runtime.start(ui::startupWindow);
        platform.window("frmPad")->type(u"unsaved");
        if (viaMenu)
            platform.window("frmPad")->clickMenu("mnuFileExit");
        else
            platform.window("frmPad")->close();
        EXPECT_TRUE(platform.quitRequested() && runtime.loadedCount() == 0) << (viaMenu ? "Exit" : "close");
        EXPECT_EQ(platform.windowCount(), 0u);
    }
}

TEST_F(Program, OkThenAboutAgainBuildsAFreshWindow) {
    pad()->clickMenu("mnuFileAbout");
    pad()->clickMenu("mnuFileAbout");
    about()->clickButton("Command1");
    EXPECT_EQ(about(), nullptr);
    EXPECT_FALSE(platform.quitRequested());
    EXPECT_FALSE(runtime.isLoaded("frmAbout"));
    pad()->clickMenu("mnuFileAbout");
    ASSERT_NE(about(), nullptr);
    EXPECT_EQ(about()->timesShown(), 1);
    EXPECT_TRUE(about()->visible());
}

TEST_F(Program, MainWindowLoadsOnceSoTheCycleRunsOnAcrossAbout) {
    pad()->type(u"ab");
    pad()->clickMenu("mnuFileAbout");
    about()->clickButton("Command1");
    pad()->type(u"c");
    EXPECT_EQ(text1(), u"gro");
}

// The forms core keeps what it assigns; a text box keeps its own text. Either way, what reads back through
// the core is what was assigned, and what the window shows.
TEST_F(Program, PropertiesReadBackAsAssignedAndAsShown) {
    pad()->clickMenu("mnuFileAbout");
    const std::pair<const char*, const char*> controls[] = {{"frmPad", "Text1"}, {"frmAbout", "Label4"}};
    for (const auto& [window, name] : controls) {
        forms::Control control = runtime.load(window).control(name);
        const ScriptedWindow::ControlState& shown = platform.window(window)->state(name);
        for (const std::u16string& text :
             {std::u16string(u"gr\rom\n"), std::u16string(), std::u16string(u"\r")}) {
            control.setText(text);
            EXPECT_EQ(control.text(), text) << name;
            EXPECT_EQ(shown.text, text) << name;
        }
        control.setWidth(-30);
        control.setHeight(700.25f);
        EXPECT_EQ(std::make_pair(control.width(), control.height()), std::make_pair(Twips{0}, Twips{700.25f}))
            << name;
        EXPECT_EQ(std::make_pair(shown.width, shown.height), std::make_pair(Twips{0}, Twips{700.25f}))
            << name;
    }
}

const forms::WindowDesign brokenDesign{.name = "frmBroken"};

struct Broken : forms::Form {
    explicit Broken(forms::Runtime& rt) : Form(rt, brokenDesign) {
        onClick("mnuFileSave", [] {});
    }
};

TEST(Forms, BindingAHandlerToAMissingNameFailsLoudly) {
    scripted::ScriptedPlatform platform;
    forms::Runtime runtime{platform};
    runtime.define("frmBroken", [](forms::Runtime& rt) { return std::make_unique<Broken>(rt); });
    EXPECT_THROW(runtime.show("frmBroken"), std::logic_error);
    EXPECT_THROW(runtime.show("frmMissing"), std::logic_error);
}

} // namespace
