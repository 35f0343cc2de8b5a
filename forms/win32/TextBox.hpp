// The window class of the program's text boxes: a native window that measures and paints the platform-free
// text view, feeds its controller, and answers the EDIT messages that tools read text boxes with.
#pragma once

#include "Windows.hpp"

#include "forms/text/TextBoxController.hpp"

#include <cstdint>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace forms::win32 {

class Context;

// Whole-pixel advances of single characters plus the font's kerning pairs, which ExtTextOut draws with too.
class GdiMeasurer final : public CharacterMeasurer {
public:
    GdiMeasurer();
    ~GdiMeasurer();
    GdiMeasurer(const GdiMeasurer&) = delete;
    GdiMeasurer& operator=(const GdiMeasurer&) = delete;

    void setFont(HFONT font);
    Pixels kerning(char32_t before, char32_t c) const override;

private:
    Pixels measureAdvance(char32_t c) override;

    HDC dc_;
    HGDIOBJ original_ = nullptr;
    std::vector<std::pair<std::uint32_t, int>> kerning_; // by first << 16 | second, in order
};

class TextBox final : private TextBoxHost {
public:
    static void registerClass(HINSTANCE instance, const wchar_t* name); // throws std::runtime_error
    static void unregisterClass(HINSTANCE instance, const wchar_t* name);
    // The view of one of this class's windows, made on its WM_NCCREATE and gone with its WM_NCDESTROY.
    static TextBox* of(HWND hwnd);

    // CreateWindowEx's last argument for this class: the context, which keeps faults for the event loop.
    TextBox(HWND hwnd, Context& context);
    TextBox(const TextBox&) = delete;
    TextBox& operator=(const TextBox&) = delete;

    // The window that holds the box hears each of its messages first and may answer one itself; nothing
    // for the view to handle it. A window subclass would do the same, but asks the window server for its
    // data on every message, and a key brings several.
    using Filter = std::optional<LRESULT> (*)(HWND box, UINT message, WPARAM wParam, LPARAM lParam,
                                              UINT_PTR data);
    void setFilter(Filter filter, UINT_PTR data) {
        filter_ = filter;
        filterData_ = data;
    }

    // The program's whole-text assignment, and the text it keeps.
    void assign(text::Text text) { controller_.assign(std::move(text)); }
    const text::Text& text() const { return controller_.view().text(); }

private:
    static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT route(UINT message, WPARAM wParam, LPARAM lParam);
    // The EDIT messages, answered as an EDIT control answers them (EditMessages.cpp); none for the others.
    std::optional<LRESULT> editMessage(UINT message, WPARAM wParam, LPARAM lParam);

    void setFont(HFONT font);
    void readSettings();
    void paint();
    void drawRun(HDC dc, const PaintLine& line, int colour);
    void createCaret();
    void forgetBars(); // their tracks changed: each is set, and drawn, anew
    void popUpContextMenu(POINT screen);
    Modifiers modifiers() const;

    // What the controller asks after each change of the view.
    void textChanged() override;
    void invalidate(const ViewRect& area) override;
    void updateBar(Bar bar, const ScrollBarState& state) override;
    void caretMoved(const ViewRect& caret) override;
    void selectionChanged(bool) override {}
    void setAutoscroll(bool on) override;
    void showContextMenu(ViewPoint at) override;
    void toClipboard(std::u16string_view selected) override;

    HWND hwnd_;
    Context& context_;
    Filter filter_ = nullptr;
    UINT_PTR filterData_ = 0;
    HFONT font_ = nullptr;
    GdiMeasurer measurer_;
    TextMetrics metrics_;
    TextBoxController controller_;
    std::optional<ScrollBarState> shownBars_[2]; // as last drawn, vertical then horizontal
    bool focused_ = false;
    bool menuKeyHeld_ = false; // Shift+F10 brought the menu, and F10 has not been let go yet
};

} // namespace forms::win32
