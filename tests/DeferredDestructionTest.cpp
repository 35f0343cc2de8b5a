// Windows unloaded during an event are destroyed once the event is over, and destroying one may itself
// raise events (a native window going tells others it lost the focus): each window still goes exactly once.
#include "forms/core/Forms.hpp"
#include "forms/scripted/ScriptedPlatform.hpp"

#include <gtest/gtest.h>

#include <memory>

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
