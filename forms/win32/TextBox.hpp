// The window class of the program's text boxes: a native window that measures, paints and feeds the
// platform-free forms::TextView, and answers the EDIT messages that tools read text boxes with.
#pragma once

#include "Windows.hpp"

#include "forms/TextView.hpp"

#include <cstdint>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace forms::win32 {

class Backend;

// Whole-pixel advances of single characters plus the font's kerning pairs: widths that add up exactly,
// and the same advances draw the text with ExtTextOut.
class GdiMeasurer final : public TextMeasurer {
public:
    GdiMeasurer();
    ~GdiMeasurer();
    GdiMeasurer(const GdiMeasurer&) = delete;
    GdiMeasurer& operator=(const GdiMeasurer&) = delete;

    void setFont(HFONT font);
    Pixels width(std::u16string_view run, char32_t before) override;
    Pixels advance(char32_t c);
    Pixels kerning(char32_t before, char32_t c) const;

private:
    HDC dc_;
    HGDIOBJ original_ = nullptr;
    std::vector<int> advances_;                          // of the BMP, -1 where not asked for yet
    std::vector<std::pair<std::uint32_t, int>> kerning_; // by first << 16 | second, in order
};

class TextBox {
public:
    static constexpr const wchar_t* windowClass = L"GromfPadTextView";
    static void registerClass(HINSTANCE instance); // throws std::runtime_error
    static void unregisterClass(HINSTANCE instance);
    // The view of one of this class's windows, made on its WM_NCCREATE and gone with its WM_NCDESTROY.
    static TextBox* of(HWND hwnd);

    // CreateWindowEx's last argument for this class: the backend, which keeps faults for the event loop.
    TextBox(HWND hwnd, Backend& backend);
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
    void assign(std::u16string text);
    const std::u16string& text() const { return view_.text(); }

private:
    static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT route(UINT message, WPARAM wParam, LPARAM lParam);

    void setFont(HFONT font);
    void readSettings();
    void update(); // after every call into the view: repaint, scroll bars, caret, timer, events
    void updateBar(Bar bar);
    void paint();
    void placeCaret();
    bool keyDown(WPARAM key);
    void drawRun(HDC dc, const PaintLine& line, int colour);
    void copy();
    void contextMenu(LPARAM at);
    Modifiers modifiers() const;
    std::size_t position(WPARAM given) const; // an EDIT's character index, -1 meaning the caret
    LRESULT edgeOf(std::size_t position) const;

    HWND hwnd_;
    Backend& backend_;
    Filter filter_ = nullptr;
    UINT_PTR filterData_ = 0;
    HFONT font_ = nullptr;
    GdiMeasurer measurer_;
    TextMetrics metrics_;
    TextView view_;
    ScrollBarState shownBars_[2];
    bool barsSet_ = false;
    bool focused_ = false;
    bool timer_ = false;
    bool menuKeyHeld_ = false; // Shift+F10 brought the menu, and F10 has not been let go yet
    ViewRect caretShown_{-1, -1, -1, -1};
};

} // namespace forms::win32
