// The whole program on the scripted backend: what only its own process can set up or read back.
#include "forms/scripted/ScriptedPlatform.hpp"

#include "cycle/Module1.hpp"
#include "ui/Program.hpp"

#include <gtest/gtest.h>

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
    std::u16string text1() const { return pad()->state("Text1").text; }

    // Must be declared before the runtime, which is built on it and is destroyed first.
    scripted::ScriptedPlatform platform;
    forms::Runtime runtime{platform};
};

// What a user sees of the program is the table of behaviour's (tests/behaviour/cases.json); what remains here
// is what only the program's own process can set up or read.
TEST_F(Program, LoadResetsACycleLeftOverFromEarlier) {
    pad()->type(u"x");
    EXPECT_EQ(text1(), u"g");
}

// The forms core keeps what it assigns; a text box keeps its own text. Either way, what reads back through
// the core is what was assigned, and what the window shows.
TEST_F(Program, PropertiesReadBackAsAssignedAndAsShown) {
    // About must be open before the loop asks the platform for its window.
    pad()->clickMenu("mnuFileAbout");
    const std::pair<const char*, const char*> controls[] = {{"frmPad", "Text1"}, {"frmAbout", "Label4"}};
    for (const auto& [window, name] : controls) {
        forms::Control control = runtime.load(window).control(name);
        // A reference, so the checks below see each change as the window holds it.
        const ScriptedWindow::ControlState& shown = platform.window(window)->state(name);
        // Lone CRs and LFs must come back untouched, and an empty text must replace the one before
        // it.
        for (const std::u16string& text :
             {std::u16string(u"gr\rom\n"), std::u16string(), std::u16string(u"\r")}) {
            control.setText(text);
            EXPECT_EQ(control.text(), text) << name;
            EXPECT_EQ(shown.text, text) << name;
        }
        // A negative width is stored as zero, both in the core and in the window, while the
        // fractional height passes unchanged.
        control.setWidth(-30);
        control.setHeight(700.25f);
        EXPECT_EQ(std::make_pair(control.width(), control.height()), std::make_pair(Twips{0}, Twips{700.25f}))
            << name;
        EXPECT_EQ(std::make_pair(shown.width, shown.height), std::make_pair(Twips{0}, Twips{700.25f}))
            << name;
    }
}

const forms::WindowDesign brokenDesign{.name = "frmBroken"};

// Its design has a name but no controls or menus, so the binding in the constructor finds nothing
// to attach to.
struct Broken : forms::Form {
    explicit Broken(forms::Runtime& rt) : Form(rt, brokenDesign) {
        onClick("mnuFileSave", [] {});
    }
};

TEST(Forms, BindingAHandlerToAMissingNameFailsLoudly) {
    scripted::ScriptedPlatform platform;
    forms::Runtime runtime{platform};
    runtime.define("frmBroken", [](forms::Runtime& rt) { return std::make_unique<Broken>(rt); });
    // The exception starts in the form's constructor and must pass through the factory and show to
    // the caller. The next check covers a window name that was never defined.
    EXPECT_THROW(runtime.show("frmBroken"), std::logic_error);
    EXPECT_THROW(runtime.show("frmMissing"), std::logic_error);
}

} // namespace
