// The Win32 platform: creates the native windows and runs the message loop.
#include "Win32Platform.hpp"

#include "Backend.hpp"
#include "Win32Window.hpp"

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

void showFatalError(std::string_view what) {
    const std::wstring text = L"GromfPad cannot go on: " + widen(what);
    MessageBoxW(nullptr, text.c_str(), L"GromfPad", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

} // namespace forms::win32
