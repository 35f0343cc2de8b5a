// The Win32 backend: a forms::Platform whose windows are native Win32 windows (no <windows.h> here).
#pragma once

#include "forms/Platform.hpp"

#include <memory>

namespace forms::win32 {

class Backend;

class Win32Platform final : public Platform {
public:
    // Limits the DLLs loaded from now on to the system folder's, and prepares COM, the common controls, the
    // window class and the pictures; throws std::runtime_error naming what could not be prepared.
    Win32Platform();
    ~Win32Platform() override;

    std::unique_ptr<NativeWindow> createWindow(const WindowDesign& design, WindowEvents& events) override;

    // Also ends, rethrowing it, when a window procedure met an exception (a window that could not be built).
    void runLoop() override;
    void quit() override;

private:
    std::unique_ptr<Backend> backend_;
};

// Runs the program on the Win32 platform and returns the process's exit code. A window or resource that
// cannot be built stops it with a message box naming what failed, and exit code 1.
int runApplication(int (*program)(Platform&));

} // namespace forms::win32
