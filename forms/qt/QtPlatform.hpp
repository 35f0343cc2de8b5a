// The Qt 6 Widgets platform: the program's windows as Qt windows, and Qt's event loop.
// Free of Qt headers, so that the start routine and the tests need only the forms interface.
#pragma once

#include "forms/core/Identity.hpp"
#include "forms/core/Platform.hpp"

#include <memory>

namespace forms::qt {

class GuardedApplication;
class Pictures;

class QtPlatform final : public Platform {
public:
    // Needs the backend's own application (GuardedApplication), whose events it takes through the core's
    // edge while it exists; the program's identity outlives the platform.
    explicit QtPlatform(const Identity& program);
    ~QtPlatform() override;

    // Loads the program's pictures; throws std::runtime_error naming one that fails.
    void prepare() override;
    std::unique_ptr<NativeWindow> createWindow(const WindowDesign& design, WindowEvents& events) override;
    // One line on stderr, after the program's file name.
    void reportFailure(const char* what, bool programEnds) override;
    bool runLoop() override;
    void quit() override;

    // Whether the core has ended the program (tests run without the event loop).
    bool quitRequested() const { return quitRequested_; }

private:
    const Identity& program_;
    GuardedApplication* application_;
    std::unique_ptr<Pictures> pictures_;
    bool quitRequested_ = false;
};

} // namespace forms::qt
