// The Win32 platform: creates the native windows and runs the message loop.
#include "Win32Platform.hpp"

#include "Backend.hpp"
#include "Win32Window.hpp"

#include <exception>
#include <string>

namespace forms::win32 {

Win32Platform::Win32Platform() : backend_(std::make_unique<Backend>()) {}

Win32Platform::~Win32Platform() = default;

std::unique_ptr<NativeWindow> Win32Platform::createWindow(const WindowDesign& design, WindowEvents& events) {
    return std::make_unique<Win32Window>(*backend_, design, events);
}

void Win32Platform::runLoop() {
    MSG message{};
    while (!backend_->failed() && GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (backend_->handleDialogKey(message)) continue;
        // Turns key presses into WM_CHAR, which text boxes raise as KeyPress.
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    backend_->rethrowFailure();
}

void Win32Platform::quit() { PostQuitMessage(0); }

int runApplication(int (*program)(Platform&)) {
    try {
        Win32Platform platform;
        return program(platform);
    } catch (const std::exception& failure) {
        // Never a half-built window: the user learns what could not be built, and the program stops.
        const std::wstring text = L"GromfPad cannot go on: " + widen(failure.what());
        MessageBoxW(nullptr, text.c_str(), L"GromfPad", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
        return 1;
    }
}

} // namespace forms::win32
