// What the program tells the user and leaves behind when the platform or a window cannot be built.
#include "scripted/ScriptedPlatform.hpp"

#include "ui/Program.hpp"

#include <gtest/gtest.h>

#include <ostream>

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
};

INSTANTIATE_TEST_SUITE_P(, ProgramFailure, testing::ValuesIn(programCases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (c == ' ') c = '_';
    return name;
});

} // namespace
