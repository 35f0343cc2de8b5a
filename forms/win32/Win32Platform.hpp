// The Win32 backend: a forms::Platform whose windows are native Win32 windows (no <windows.h> here).
#pragma once

#include "forms/core/Identity.hpp"
#include "forms/core/Platform.hpp"

#include <memory>

namespace forms::win32 {

class Context;

class Win32Platform final : public Platform {
public:
    // The program's identity outlives the platform.
    explicit Win32Platform(const Identity& program);
    ~Win32Platform() override;

    // Limits the DLLs loaded from now on to the system folder's, and prepares COM, the common controls, the
    // window classes and the program's pictures; throws std::runtime_error naming what could not be prepared.
    void prepare() override;
    std::unique_ptr<NativeWindow> createWindow(const WindowDesign& design, WindowEvents& events) override;
    // A message box with the program's name, in front of its active window if it has one.
    void reportFailure(const char* what, bool programEnds) override;

    bool runLoop() override;
    void quit() override;

private:
    const Identity& program_;
    std::unique_ptr<Context> context_;
};

// Runs the program on the Win32 platform and returns the process's exit code. A window or resource that
// cannot be built at start-up stops it with a message box naming what failed, and exit code 1; a window
// that cannot be built later is told in a message box, and the program goes on.
int runApplication(const Identity& identity, int (*program)(Platform&));

} // namespace forms::win32
