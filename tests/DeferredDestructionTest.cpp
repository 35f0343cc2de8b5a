// The core's promise at the platform's edge: a window unloaded in a native event is destroyed once the
// outermost native event returns, after the backend's own code for it; destroying one may itself raise events
// (a native window going tells others it lost the focus), and each window still goes exactly once; the
// program ends after the destruction; an error at the edge is told once every window has gone.
#include "forms/core/Forms.hpp"
#include "forms/scripted/ScriptedPlatform.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using scripted::ScriptedPlatform;

const forms::WindowDesign noisyDesign{
    .name = "frmNoisy",
    .controls = {{.name = "Command1", .kind = forms::ControlKind::CommandButton}},
};
const forms::WindowDesign otherDesign{
    .name = "frmOther",
    .controls = {{.name = "Command1", .kind = forms::ControlKind::CommandButton}},
};

int destroyed = 0;

// Unloads itself from its button; while it is destroyed it clicks frmOther's button.
struct Noisy : forms::Form {
    Noisy(forms::Runtime& runtime, ScriptedPlatform& platform)
        : Form(runtime, noisyDesign), platform_(platform) {
        onClick("Command1", [this] { this->runtime().unload("frmNoisy"); });
    }
    ~Noisy() override {
        ++destroyed;
        if (auto* other = platform_.window("frmOther")) other->clickButton("Command1");
    }
    ScriptedPlatform& platform_;
};

// Its button unloads it too, so that one more window is unloaded while the first is being destroyed.
struct Other : forms::Form {
    explicit Other(forms::Runtime& runtime) : Form(runtime, otherDesign) {
        onClick("Command1", [this] { this->runtime().unload("frmOther"); });
    }
    ~Other() override { ++destroyed; }
};

TEST(DeferredDestruction, WindowsDestroyedWhileOthersGoAreDestroyedOnce) {
    destroyed = 0;
    ScriptedPlatform platform;
    forms::Runtime runtime(platform);
    runtime.define("frmNoisy", [&](forms::Runtime& rt) { return std::make_unique<Noisy>(rt, platform); });
    runtime.define("frmOther", [](forms::Runtime& rt) { return std::make_unique<Other>(rt); });
    runtime.start("frmNoisy");
    runtime.show("frmOther");

    platform.window("frmNoisy")->clickButton("Command1");

    EXPECT_EQ(destroyed, 2);
    EXPECT_FALSE(runtime.isLoaded("frmNoisy"));
    EXPECT_FALSE(runtime.isLoaded("frmOther"));
    EXPECT_EQ(platform.window("frmNoisy"), nullptr);
    EXPECT_EQ(platform.window("frmOther"), nullptr);
}

} // namespace

namespace {

const forms::WindowDesign selfDesign{
    .name = "frmSelf",
    .controls = {{.name = "Text1",
                  .kind = forms::ControlKind::TextBox,
                  .width = 3000,
                  .height = 1500,
                  .tabIndex = 0,
                  .multiLine = true,
                  .scrollBars = true,
                  .locked = true},
                 {.name = "Command1", .kind = forms::ControlKind::CommandButton, .tabIndex = 1},
                 {.name = "Command2", .kind = forms::ControlKind::CommandButton, .tabIndex = 2}},
};

// Command1 and a key in Text1 unload it; Command2 unloads it and opens frmOther in its place.
struct Self : forms::Form {
    Self(forms::Runtime& runtime, std::u16string& typed) : Form(runtime, selfDesign) {
        onKeyPress("Text1", [this, &typed](char16_t code) {
            typed += code;
            this->runtime().unload("frmSelf");
        });
        onClick("Command1", [this] { this->runtime().unload("frmSelf"); });
        onClick("Command2", [this] {
            this->runtime().unload("frmSelf");
            this->runtime().show("frmOther");
        });
    }
};

// The scripted platform, noting how many windows were left as the program asked its loop to end.
class QuitWatch final : public forms::Platform {
public:
    explicit QuitWatch(ScriptedPlatform& platform) : platform_(platform) {}
    std::vector<std::size_t> windowsAtQuit;

    void connect(forms::EventEdge* edge) override { platform_.connect(edge); }
    void prepare() override { platform_.prepare(); }
    std::unique_ptr<forms::NativeWindow> createWindow(const forms::WindowDesign& design,
                                                      forms::WindowEvents& events) override {
        return platform_.createWindow(design, events);
    }
    void reportFailure(const char* what, bool programEnds) override {
        platform_.reportFailure(what, programEnds);
    }
    bool runLoop() override { return platform_.runLoop(); }
    void quit() override {
        windowsAtQuit.push_back(platform_.windowCount());
        platform_.quit();
    }

private:
    ScriptedPlatform& platform_;
};

class Edge : public testing::Test {
protected:
    void SetUp() override {
        runtime.define("frmSelf", [this](forms::Runtime& rt) { return std::make_unique<Self>(rt, typed); });
        runtime.define("frmOther", [](forms::Runtime& rt) { return std::make_unique<Other>(rt); });
    }

    std::u16string typed;
    ScriptedPlatform platform;
    QuitWatch watch{platform};
    forms::Runtime runtime{watch};
};

// The backend's own code after the call (here: what the test does inside the native event) still finds
// its window; the window goes as the outermost event returns, and only then does the program end.
TEST_F(Edge, WindowUnloadedInANativeEventGoesAsTheOutermostReturns) {
    runtime.start("frmSelf");
    bool thereInside = false, thereAfterInner = false;
    platform.handleEvent([&] {
        platform.handleEvent([&] {
            platform.window("frmSelf")->clickButton("Command1");
            thereInside = platform.window("frmSelf") != nullptr;
        });
        thereAfterInner = platform.window("frmSelf") != nullptr;
        EXPECT_FALSE(runtime.isLoaded("frmSelf"));
        EXPECT_FALSE(platform.quitRequested());
    });
    EXPECT_TRUE(thereInside);
    EXPECT_TRUE(thereAfterInner);
    EXPECT_EQ(platform.window("frmSelf"), nullptr);
    EXPECT_EQ(watch.windowsAtQuit, std::vector<std::size_t>{0});
}

// A key that types and moves the caret (a keypad key): its handler unloads the window with the first code,
// and the box still takes its own key afterwards. The sanitized build sees the box being there.
TEST_F(Edge, TextBoxActsOnItsKeyAfterAHandlerUnloadedItsWindow) {
    runtime.start("frmSelf");
    platform.window("frmSelf")->key({.text = u"1"}, forms::BoxKey::End);
    EXPECT_EQ(typed, u"1");
    EXPECT_EQ(platform.window("frmSelf"), nullptr);
    EXPECT_EQ(watch.windowsAtQuit, std::vector<std::size_t>{0});
}

// The program ends with its last window only if none is loaded again before the event is over.
TEST_F(Edge, WindowLoadedAgainInTheSameEventKeepsTheProgramGoing) {
    runtime.start("frmSelf");
    platform.window("frmSelf")->clickButton("Command2");
    EXPECT_EQ(platform.window("frmSelf"), nullptr);
    EXPECT_NE(platform.window("frmOther"), nullptr);
    EXPECT_TRUE(watch.windowsAtQuit.empty());
}

// A handler's own fault, met inside a native event while the loop runs: nothing more of the program runs in
// that event, every window goes (one unloaded earlier in it too), then the report, then the end.
TEST_F(Edge, ErrorAtTheEdgeIsToldOnceEveryWindowHasGone) {
    struct Faulty : forms::Form {
        explicit Faulty(forms::Runtime& runtime) : Form(runtime, otherDesign) {
            onClick("Command1", [] { throw std::logic_error("a handler's own fault"); });
        }
    };
    runtime.define("frmOther", [](forms::Runtime& rt) { return std::make_unique<Faulty>(rt); });
    bool handlerRanAfter = false;
    platform.whileLooping([&](ScriptedPlatform& p) {
        p.handleEvent([&] {
            p.window("frmSelf")->clickButton("Command2"); // unloads frmSelf, opens frmOther
            p.window("frmOther")->clickButton("Command1");
            p.window("frmSelf")->type(u"a"); // still there, but the program is ending
            handlerRanAfter = !typed.empty();
        });
    });
    EXPECT_EQ(runtime.run("frmSelf"), 1);
    EXPECT_FALSE(handlerRanAfter);
    ASSERT_EQ(platform.reports().size(), 1u);
    EXPECT_EQ(platform.reports()[0].what, "a handler's own fault");
    EXPECT_TRUE(platform.reports()[0].programEnds);
    EXPECT_TRUE(platform.reports()[0].windowsOpen.empty());
    EXPECT_FALSE(platform.reports()[0].quitRequested);
    EXPECT_EQ(watch.windowsAtQuit, std::vector<std::size_t>{0});
    EXPECT_EQ(platform.windowCount(), 0u);
}

} // namespace
