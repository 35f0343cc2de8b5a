// The Windows program's start routine: frmPad as the startup window on the Win32 backend.
#include "forms/win32/Win32Platform.hpp"
#include "ui/Program.hpp"

#include <exception>

int main() {
    try {
        forms::win32::Win32Platform platform;
        return ui::runProgram(platform);
    } catch (const std::exception& failure) {
        // A window or resource that cannot be built stops the program with its name, never half-built.
        forms::win32::showFatalError(failure.what());
        return 1;
    }
}
