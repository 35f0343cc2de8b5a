// The Win32 platform: creates the native windows and runs the message loop.
#include "Win32Platform.hpp"

#include "Context.hpp"
#include "TextBox.hpp"
#include "Win32Window.hpp"

#include <string>

namespace forms::win32 {

Win32Platform::Win32Platform() = default;

Win32Platform::~Win32Platform() {
    if (!context_) return;
    Win32Window::unregisterClass(context_->instance());
    TextBox::unregisterClass(context_->instance());
}

void Win32Platform::prepare() {
    if (context_) return;
    context_ = std::make_unique<Context>(*this);
    Win32Window::registerClass(context_->instance());
    TextBox::registerClass(context_->instance());
}

std::unique_ptr<NativeWindow> Win32Platform::createWindow(const WindowDesign& design, WindowEvents& events) {
    return std::make_unique<Win32Window>(*context_, design, events);
}

void Win32Platform::reportFailure(const char* what, bool programEnds) {
    std::wstring text = widen(what);
    if (programEnds) text.insert(0, L"GromfPad cannot go on: ");
    // Owned by the window the user was in: it takes no input until the box is read, then has it back.
    MessageBoxW(GetActiveWindow(), text.c_str(), L"GromfPad", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

bool Win32Platform::runLoop() {
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (context_->handleDialogKey(message)) continue;
        // Turns key presses into WM_CHAR, which text boxes raise as KeyPress.
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return true;
}

void Win32Platform::quit() { PostQuitMessage(0); }

// The program reports its own failures through the platform, and ends with 1 after them.
int runApplication(int (*program)(Platform&)) {
    Win32Platform platform;
    return program(platform);
}

} // namespace forms::win32
