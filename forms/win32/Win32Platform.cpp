// The Win32 platform: creates the native windows and runs the message loop.
#include "Win32Platform.hpp"

#include "Context.hpp"
#include "TextBox.hpp"
#include "Win32Window.hpp"
#include "forms/core/FailureText.hpp"
#include "forms/core/Utf16.hpp"

#include <string>

namespace forms::win32 {

Win32Platform::Win32Platform(const Identity& program) : program_(program) {}

Win32Platform::~Win32Platform() {
    if (!context_) return;
    Win32Window::unregisterClass(context_->instance(), context_->formClass());
    TextBox::unregisterClass(context_->instance(), context_->textBoxClass());
}

void Win32Platform::prepare() {
    if (context_) return;
    context_ = std::make_unique<Context>(*this, program_);
    Win32Window::registerClass(context_->instance(), context_->formClass());
    TextBox::registerClass(context_->instance(), context_->textBoxClass());
}

std::unique_ptr<NativeWindow> Win32Platform::createWindow(const WindowDesign& design, WindowEvents& events) {
    for (const Picture* picture : picturesOf(design))
        context_->pictures().load(picture);
    return std::make_unique<Win32Window>(*context_, design, events);
}

void Win32Platform::reportFailure(const char* what, bool programEnds) {
    const std::wstring text = widen(failureText(utf8(program_.name), what, programEnds));
    // Owned by the window the user was in: it takes no input until the box is read, then has it back.
    MessageBoxW(GetActiveWindow(), text.c_str(), wide(program_.name),
                MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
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
int runApplication(const Identity& identity, int (*program)(Platform&)) {
    Win32Platform platform(identity);
    return program(platform);
}

} // namespace forms::win32
