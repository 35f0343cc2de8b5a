// What the program tells the user and leaves behind when the platform or a window cannot be built.
#include "forms/scripted/ScriptedPlatform.hpp"

#include "ui/Program.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>

namespace {

using scripted::Failure;
using scripted::ScriptedPlatform;
using At = Failure::At;

struct ProgramCase {
    const char* name;
    Failure failure;
    int exitCode;
    const char* named; // what every report must name
    bool loopRuns;
};

void PrintTo(const ProgramCase& c, std::ostream* out) { *out << c.name; }

class ProgramFailure : public testing::TestWithParam<ProgramCase> {};

// The whole program from its real start. Once the loop runs, the user types, asks for About twice, types
// again and leaves with File > Exit.
TEST_P(ProgramFailure, IsReportedWithNoWindowLeftHalfBuilt) {
    const ProgramCase& c = GetParam();
    ScriptedPlatform platform(c.failure);
    bool aboutSeen = false;
    std::u16string textAtExit;
    platform.whileLooping([&](ScriptedPlatform& p) {
        p.window("frmPad")->type(u"ab");
        for (int time = 0; time < 2; ++time) {
            p.window("frmPad")->clickMenu("mnuFileAbout");
            aboutSeen |= p.window("frmAbout") != nullptr;
        }
        p.window("frmPad")->type(u"c");
        textAtExit = p.window("frmPad")->state("Text1").text;
        p.window("frmPad")->clickMenu("mnuFileExit");
    });

    EXPECT_EQ(ui::runProgram(platform), c.exitCode);

    const bool ends = c.exitCode != 0;
    // At start-up one failure ends it all; an About window that cannot be built is told each time it is
    // asked for.
    ASSERT_EQ(platform.reports().size(), ends ? 1u : 2u);
    for (const scripted::Report& report : platform.reports()) {
        EXPECT_NE(report.what.find(c.named), std::string::npos) << report.what;
        EXPECT_EQ(report.programEnds, ends);
        // Nothing half-built while the user reads it; when the program ends, nothing at all. No quit
        // before it either: a pending quit closes a message box as soon as it opens.
        EXPECT_EQ(report.windowsOpen, ends ? std::vector<std::string>{} : std::vector<std::string>{"frmPad"});
        EXPECT_FALSE(report.quitRequested);
    }
    EXPECT_EQ(platform.loopRan(), c.loopRuns);
    EXPECT_EQ(platform.windowCount(), 0u);
    EXPECT_FALSE(aboutSeen);
    if (!ends) {
        EXPECT_EQ(textAtExit, u"gro");
        EXPECT_TRUE(platform.quitRequested());
    }
}

const ProgramCase programCases[] = {
    {"platform preparation", {At::Preparation}, 1, "cannot prepare the scripted screen", false},
    {"main window", {At::Window, "frmPad"}, 1, "cannot create the window frmPad", false},
    {"main text area", {At::Control, "frmPad", "Text1"}, 1, "cannot create the control frmPad.Text1", false},
    {"event loop", {At::Loop}, 1, "the scripted event loop broke down", true},
    {"About window", {At::Window, "frmAbout"}, 0, "cannot create the window frmAbout", true},
    // The rearmost control, built once every other one of the window exists.
    {"About backdrop",
     {At::Control, "frmAbout", "Image1"},
     0,
     "cannot load the picture of frmAbout.Image1",
     true},
};

INSTANTIATE_TEST_SUITE_P(, ProgramFailure, testing::ValuesIn(programCases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (c == ' ') c = '_';
    return name;
});

// A text box that the runtime cannot build, on any backend, is refused by the core before any platform is
// asked for the window, naming what it cannot build.
struct RefusedBox {
    const char* name;
    bool multiLine, scrollBars, locked;
    const char* missing;
};

class RefusedDesign : public testing::TestWithParam<RefusedBox> {};

TEST_P(RefusedDesign, IsToldBeforeThePlatformBuildsAnything) {
    const RefusedBox& box = GetParam();
    const forms::WindowDesign design{.name = "frmRefused",
                                     .controls = {{.name = "Text1",
                                                   .kind = forms::ControlKind::TextBox,
                                                   .multiLine = box.multiLine,
                                                   .scrollBars = box.scrollBars,
                                                   .locked = box.locked}}};
    ScriptedPlatform platform;
    forms::Runtime runtime(platform);
    runtime.define("frmRefused",
                   [&design](forms::Runtime& rt) { return std::make_unique<forms::Form>(rt, design); });
    EXPECT_EQ(runtime.run("frmRefused"), 1);
    EXPECT_EQ(platform.windowsAskedFor(), 0);
    ASSERT_EQ(platform.reports().size(), 1u);
    EXPECT_EQ(platform.reports()[0].what,
              std::string("cannot create the text box frmRefused.Text1: the runtime builds ") + box.missing);
}

INSTANTIATE_TEST_SUITE_P(
    , RefusedDesign,
    testing::Values(RefusedBox{"unlocked", true, true, false, "no text box that takes typing of its own"},
                    RefusedBox{"singleLine", false, true, true, "no single-line text box"},
                    RefusedBox{"withoutScrollBars", true, false, true, "no text box without scroll bars"}),
    [](const auto& info) { return std::string(info.param.name); });

// Only an icon makes a window's icon: a title bar and a task bar take nothing else on every backend.
TEST(RefusedIcon, IsToldBeforeThePlatformBuildsAnything) {
    const forms::Picture photo{.what = "the photo", .width = 64, .height = 48, .files = {{"photo.jpg", 64}}};
    const forms::WindowDesign design{.name = "frmPhoto", .icon = &photo};
    ScriptedPlatform platform;
    forms::Runtime runtime(platform);
    runtime.define("frmPhoto",
                   [&design](forms::Runtime& rt) { return std::make_unique<forms::Form>(rt, design); });
    EXPECT_EQ(runtime.run("frmPhoto"), 1);
    EXPECT_EQ(platform.windowsAskedFor(), 0);
    ASSERT_EQ(platform.reports().size(), 1u);
    EXPECT_EQ(platform.reports()[0].what, "cannot create the window frmPhoto: the photo is no icon");
}

// A window whose building fails at one step, the first time only, and counts its Load events.
enum class Step {
    Construction, // after the native window exists
    Load,
    FirstResize, // as the first showing lays it out
};

const char* nameOf(Step step) {
    switch (step) {
    case Step::Construction:
        return "Construction";
    case Step::Load:
        return "Load";
    case Step::FirstResize:
        return "FirstResize";
    }
    return "";
}

void PrintTo(Step step, std::ostream* out) { *out << nameOf(step); }

const forms::WindowDesign fragileDesign{
    .name = "frmFragile",
    .controls = {{.name = "Command1", .kind = forms::ControlKind::CommandButton}},
};

struct Built {
    Step failAt;
    int failuresLeft = 1;
    int loads = 0;
    void step(Step now) {
        if (now == failAt && failuresLeft > 0) {
            --failuresLeft;
            throw std::runtime_error("frmFragile broke");
        }
    }
};

struct Fragile : forms::Form {
    Fragile(forms::Runtime& runtime, Built& built) : Form(runtime, fragileDesign) {
        built.step(Step::Construction);
        onLoad([&built] {
            ++built.loads;
            built.step(Step::Load);
        });
        onResize([&built] { built.step(Step::FirstResize); });
    }
};

// The window the user opens frmFragile from, with its button.
const forms::WindowDesign openerDesign{
    .name = "frmOpener",
    .controls = {{.name = "Command1", .kind = forms::ControlKind::CommandButton}},
};

struct Opener : forms::Form {
    explicit Opener(forms::Runtime& runtime) : Form(runtime, openerDesign) {
        onClick("Command1", [this] { this->runtime().show("frmFragile"); });
    }
};

class HalfBuilt : public testing::TestWithParam<Step> {
protected:
    void SetUp() override {
        runtime.define("frmFragile",
                       [this](forms::Runtime& rt) { return std::make_unique<Fragile>(rt, built); });
        runtime.define("frmOpener", [](forms::Runtime& rt) { return std::make_unique<Opener>(rt); });
    }

    // Load runs for a window whose construction went through.
    int loadsOfAFailedBuild() const { return GetParam() == Step::Construction ? 0 : 1; }

    Built built{GetParam()};
    ScriptedPlatform platform;
    forms::Runtime runtime{platform};
};

TEST_P(HalfBuilt, StartupWindowLeavesNothingAndEndsTheProgram) {
    EXPECT_EQ(runtime.run("frmFragile"), 1);
    EXPECT_FALSE(runtime.isLoaded("frmFragile"));
    EXPECT_EQ(platform.windowCount(), 0u);
    EXPECT_FALSE(platform.loopRan());
    EXPECT_EQ(built.loads, loadsOfAFailedBuild());
    ASSERT_EQ(platform.reports().size(), 1u);
    EXPECT_EQ(platform.reports()[0].what, "frmFragile broke");
}

// Opened from a button while the loop runs: the failed window is gone before the user is told, and the
// next click builds it anew, whole, with its own Load.
TEST_P(HalfBuilt, WindowOpenedByTheUserLeavesNothingAndCanBeBuiltAgain) {
    bool loadedAfterFailure = true;
    int timesShown = 0;
    platform.whileLooping([&](ScriptedPlatform& p) {
        p.window("frmOpener")->clickButton("Command1");
        loadedAfterFailure = runtime.isLoaded("frmFragile") || p.window("frmFragile");
        p.window("frmOpener")->clickButton("Command1");
        if (p.window("frmFragile")) timesShown = p.window("frmFragile")->timesShown();
        p.window("frmOpener")->close();
        if (p.window("frmFragile")) p.window("frmFragile")->close();
    });
    EXPECT_EQ(runtime.run("frmOpener"), 0);
    EXPECT_FALSE(loadedAfterFailure);
    ASSERT_EQ(platform.reports().size(), 1u);
    EXPECT_EQ(platform.reports()[0].what, "frmFragile broke");
    EXPECT_FALSE(platform.reports()[0].programEnds);
    EXPECT_EQ(platform.reports()[0].windowsOpen, std::vector<std::string>{"frmOpener"});
    EXPECT_EQ(timesShown, 1);
    EXPECT_EQ(built.loads, loadsOfAFailedBuild() + 1);
    EXPECT_TRUE(platform.quitRequested());
}

INSTANTIATE_TEST_SUITE_P(, HalfBuilt, testing::Values(Step::Construction, Step::Load, Step::FirstResize),
                         [](const auto& info) { return std::string(nameOf(info.param)); });

} // namespace
