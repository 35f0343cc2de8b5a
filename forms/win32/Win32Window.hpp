// One window of the program as a native Win32 window: built from its design, it turns window messages
// into the forms core's events and gives and takes its controls' properties.
#pragma once

#include "Accessible.hpp"
#include "Context.hpp"
#include "Controls.hpp"
#include "Windows.hpp"

#include "forms/core/Platform.hpp"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace forms::win32 {

class Win32Window final : public NativeWindow {
public:
    // Builds the window hidden; throws std::runtime_error naming what could not be built.
    Win32Window(Context& context, const WindowDesign& design, WindowEvents& events);
    ~Win32Window() override;
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    void show() override;
    Twips outerWidth() const override;
    Twips outerHeight() const override;
    ControlSize setControlSize(std::size_t control, Twips width, Twips height) override;
    void setControlCaption(std::size_t control, const std::u16string& caption) override;
    const text::Text& setTextBoxText(std::size_t textBox, text::Text text) override;

    static void registerClass(HINSTANCE instance, const wchar_t* name); // throws std::runtime_error
    static void unregisterClass(HINSTANCE instance, const wchar_t* name);

private:
    static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK controlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR index,
                                        DWORD_PTR);
    static Win32Window* of(HWND hwnd);

    LRESULT route(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT routeControl(HWND hwnd, const NativeControl& control, UINT message, WPARAM wParam, LPARAM lParam);
    static std::optional<LRESULT> textBoxFilter(HWND box, UINT message, WPARAM wParam, LPARAM lParam,
                                                UINT_PTR index);
    static char16_t keyCode(WPARAM wParam, LPARAM lParam); // a WM_CHAR's key press code
    std::optional<LRESULT> routeTextBox(HWND box, const NativeControl& control, UINT message, WPARAM wParam,
                                        LPARAM lParam);

    void release();
    HMENU buildMenu(const std::vector<MenuDesign>& items, bool menuBar);
    HFONT createFont(const Font& font, const std::string& forWhat);
    void buildControls();
    void command(WORD id, WORD notification, HWND from);
    void menuOpened(HMENU popup);
    void moveFocus(const NativeControl& from, bool back);
    void paint();

    Context& context_;
    const WindowDesign& design_;
    WindowEvents& events_;
    HWND hwnd_ = nullptr;
    std::vector<std::string> menuItems_; // menu command identifiers, from firstMenuId on
    std::vector<std::pair<HMENU, const std::string*>> menuTitles_; // each title's menu, and its name
    std::vector<NativeControl> controls_; // as in the design, from the frontmost to the rearmost
    std::vector<HFONT> fonts_;
    std::unique_ptr<AccessibleTree> accessible_; // what screen readers read, from when the window is whole
    HFONT windowFont_ = nullptr;
    HWND focus_ = nullptr; // the control that gets the focus when the window becomes active
    bool dialogKeys_ = false;
    bool built_ = false; // events wait until the window is whole
    bool shown_ = false;
};

} // namespace forms::win32
