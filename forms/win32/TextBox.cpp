// The program's own text box window: GDI measuring and painting of forms::TextView, the native input,
// scroll bars, caret, clipboard and context menu of its controller.
#include "TextBox.hpp"

#include "Context.hpp"
#include "forms/core/Conventions.hpp"
#include "forms/core/Utf16.hpp"
#include "forms/text/LineBreaks.hpp"

#include <algorithm>
#include <climits>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <utility>

namespace forms::win32 {
namespace {

constexpr UINT_PTR autoscrollTimer = 1;
constexpr UINT autoscrollMilliseconds = 50;

constexpr std::pair<int, BoxKey> boxKeys[] = {
    {VK_LEFT, BoxKey::Left},    {VK_RIGHT, BoxKey::Right},   {VK_UP, BoxKey::Up},
    {VK_DOWN, BoxKey::Down},    {VK_HOME, BoxKey::Home},     {VK_END, BoxKey::End},
    {VK_PRIOR, BoxKey::PageUp}, {VK_NEXT, BoxKey::PageDown}, {VK_INSERT, BoxKey::Insert},
    {VK_F10, BoxKey::F10},      {VK_APPS, BoxKey::Menu},
};

constexpr std::pair<int, ScrollAction> scrollActions[] = {
    {SB_LINEUP, ScrollAction::LineBack},    {SB_LINEDOWN, ScrollAction::LineForward},
    {SB_PAGEUP, ScrollAction::PageBack},    {SB_PAGEDOWN, ScrollAction::PageForward},
    {SB_TOP, ScrollAction::ToStart},        {SB_BOTTOM, ScrollAction::ToEnd},
    {SB_THUMBTRACK, ScrollAction::Track},   {SB_THUMBPOSITION, ScrollAction::Track},
    {SB_ENDSCROLL, ScrollAction::EndTrack},
};

// In MenuItem's order, as Windows' own text boxes write them; those show no Redo.
constexpr const wchar_t* menuCaptions[] = {L"&Undo",  nullptr,    L"Cu&t",       L"&Copy",
                                           L"&Paste", L"&Delete", L"Select &All"};
static_assert(std::size(menuCaptions) == std::size_t(MenuItem::Separator), "a caption for every item");

int toInt(Pixels value) {
    return static_cast<int>(
        std::clamp<Pixels>(value, std::numeric_limits<int>::min() / 2, std::numeric_limits<int>::max() / 2));
}

RECT toRect(const ViewRect& rect) {
    return {toInt(rect.left), toInt(rect.top), toInt(rect.right), toInt(rect.bottom)};
}

// The code point at i of a run, and how many units it takes.
std::pair<char32_t, std::size_t> codePointAt(std::u16string_view run, std::size_t i) {
    if (forms::isPairAt(run, i)) return {forms::codePoint(run[i], run[i + 1]), 2};
    return {run[i], 1};
}

bool pressed(int key) { return GetKeyState(key) < 0; }

} // namespace

GdiMeasurer::GdiMeasurer() : dc_(CreateCompatibleDC(nullptr)) {
    if (!dc_) throw std::runtime_error("cannot create a device context for the text box");
}

GdiMeasurer::~GdiMeasurer() {
    if (original_) SelectObject(dc_, original_);
    DeleteDC(dc_);
}

void GdiMeasurer::setFont(HFONT font) {
    HGDIOBJ previous = SelectObject(dc_, font);
    if (!original_) original_ = previous;
    forgetAdvances();
    kerning_.clear();
    const DWORD count = GetKerningPairsW(dc_, 0, nullptr);
    if (count == 0) return;
    std::vector<KERNINGPAIR> pairs(count);
    const DWORD got = GetKerningPairsW(dc_, count, pairs.data());
    for (DWORD i = 0; i < got && i < count; ++i)
        if (pairs[i].iKernAmount != 0)
            kerning_.emplace_back(std::uint32_t(pairs[i].wFirst) << 16 | pairs[i].wSecond,
                                  pairs[i].iKernAmount);
    std::sort(kerning_.begin(), kerning_.end());
}

Pixels GdiMeasurer::measureAdvance(char32_t c) {
    wchar_t units[2] = {static_cast<wchar_t>(c), 0};
    int count = 1;
    if (c >= 0x10000) {
        units[0] = static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10));
        units[1] = static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        count = 2;
    }
    SIZE size{};
    return GetTextExtentPoint32W(dc_, units, count, &size) ? size.cx : 0;
}

Pixels GdiMeasurer::kerning(char32_t before, char32_t c) const {
    if (before == 0 || before > 0xFFFF || c > 0xFFFF || kerning_.empty()) return 0;
    const std::uint32_t key = std::uint32_t(before) << 16 | std::uint32_t(c);
    const auto found =
        std::lower_bound(kerning_.begin(), kerning_.end(), std::pair<std::uint32_t, int>(key, INT_MIN));
    return found != kerning_.end() && found->first == key ? found->second : 0;
}

void TextBox::registerClass(HINSTANCE instance, const wchar_t* name) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    // Double-clicks select words; the view repaints what changed, so no redraw on every size change.
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = windowProc;
    windowClass.cbWndExtra = sizeof(TextBox*);
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32513) /* IDC_IBEAM */);
    windowClass.lpszClassName = name;
    if (!RegisterClassExW(&windowClass)) throw std::runtime_error("cannot register the text box class");
}

void TextBox::unregisterClass(HINSTANCE instance, const wchar_t* name) { UnregisterClassW(name, instance); }

TextBox* TextBox::of(HWND hwnd) { return reinterpret_cast<TextBox*>(GetWindowLongPtrW(hwnd, 0)); }

TextBox::TextBox(HWND hwnd, Context& context)
    : hwnd_(hwnd), context_(context), controller_(*this, measurer_) {
    measurer_.setFont(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
    readSettings();
}

// The window owns its view: made as the window is, gone as the window goes.
LRESULT CALLBACK TextBox::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* context = static_cast<Context*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        if (!context) return FALSE;
        try {
            SetWindowLongPtrW(
                hwnd, 0, reinterpret_cast<LONG_PTR>(std::make_unique<TextBox>(hwnd, *context).release()));
        } catch (...) {
            return FALSE; // no window then: its maker names what could not be built
        }
    }
    TextBox* self = of(hwnd);
    if (!self) return DefWindowProcW(hwnd, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, 0, 0);
        std::unique_ptr<TextBox> gone(self);
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    return self->context_.guarded([&] {
        if (self->filter_)
            if (const std::optional<LRESULT> answer =
                    self->filter_(hwnd, message, wParam, lParam, self->filterData_))
                return *answer;
        return self->route(message, wParam, lParam);
    });
}

void TextBox::setFont(HFONT font) {
    font_ = font;
    measurer_.setFont(font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
    readSettings();
    if (focused_) {
        // The caret takes the new line height.
        DestroyCaret();
        createCaret();
    }
    InvalidateRect(hwnd_, nullptr, FALSE);
}

// The font's metrics and the desktop's settings for the caret and the wheel, and the text measured anew.
void TextBox::readSettings() {
    HDC dc = GetDC(hwnd_);
    HGDIOBJ previous = SelectObject(dc, font_ ? font_ : GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICW font{};
    GetTextMetricsW(dc, &font);
    SelectObject(dc, previous);
    ReleaseDC(hwnd_, dc);
    metrics_.lineHeight = std::max<LONG>(font.tmHeight, 1);
    metrics_.averageCharWidth = std::max<LONG>(font.tmAveCharWidth, 1);
    DWORD caretWidth = 1;
    if (SystemParametersInfoW(SPI_GETCARETWIDTH, 0, &caretWidth, 0))
        metrics_.caretWidth = std::max<DWORD>(caretWidth, 1);
    UINT lines = 3, chars = 3;
    if (SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0))
        // "A page a notch" is the most lines the viewport holds.
        metrics_.wheelLines = lines == WHEEL_PAGESCROLL
                                  ? static_cast<int>(std::max<std::size_t>(controller_.view().pageLines(), 1))
                                  : static_cast<int>(lines);
    if (SystemParametersInfoW(SPI_GETWHEELSCROLLCHARS, 0, &chars, 0))
        metrics_.wheelChars = static_cast<int>(chars);
    controller_.remeasure(metrics_);
}

Modifiers TextBox::modifiers() const { return {pressed(VK_SHIFT), pressed(VK_CONTROL), pressed(VK_MENU)}; }

void TextBox::createCaret() {
    CreateCaret(hwnd_, nullptr, toInt(metrics_.caretWidth), toInt(metrics_.lineHeight));
    caretMoved(controller_.view().caretRect());
    ShowCaret(hwnd_);
}

void TextBox::forgetBars() {
    for (std::optional<ScrollBarState>& shown : shownBars_)
        shown.reset();
}

void TextBox::textChanged() { NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, hwnd_, OBJID_CLIENT, CHILDID_SELF); }

void TextBox::invalidate(const ViewRect& area) {
    const RECT rect = toRect(area);
    InvalidateRect(hwnd_, &rect, FALSE);
}

// Wine draws a themed scroll bar slowly: the bar is told every change, but drawn only when its thumb moves.
void TextBox::updateBar(Bar bar, const ScrollBarState& now) {
    const bool vertical = bar == Bar::Vertical;
    std::optional<ScrollBarState>& shown = shownBars_[vertical ? 0 : 1];
    if (shown == now) return;
    RECT client{};
    GetClientRect(hwnd_, &client);
    const Pixels track = vertical ? client.bottom - 2 * GetSystemMetrics(SM_CYVSCROLL)
                                  : client.right - 2 * GetSystemMetrics(SM_CXHSCROLL);
    const Pixels least = GetSystemMetrics(vertical ? SM_CYVTHUMB : SM_CXHTHUMB);
    const bool redraw = !shown || needsRedraw(*shown, now, track, least);
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    // Both bars stay, greyed while there is nothing to scroll, as a text box with scroll bars shows them.
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    info.nMin = 0;
    info.nMax = toInt(std::max<std::int64_t>(now.total - 1, 0));
    info.nPage = static_cast<UINT>(std::max(toInt(now.page), 0));
    info.nPos = toInt(now.position);
    SetScrollInfo(hwnd_, vertical ? SB_VERT : SB_HORZ, &info, redraw);
    if (redraw) shown = now;
}

void TextBox::caretMoved(const ViewRect& caret) {
    if (focused_) SetCaretPos(toInt(caret.left), toInt(caret.top));
    NotifyWinEvent(EVENT_OBJECT_LOCATIONCHANGE, hwnd_, OBJID_CARET, CHILDID_SELF);
}

void TextBox::setAutoscroll(bool on) {
    if (on)
        SetTimer(hwnd_, autoscrollTimer, autoscrollMilliseconds, nullptr);
    else
        KillTimer(hwnd_, autoscrollTimer);
}

// The same advances as measured, kerned the same way, through a per-character dx array.
void TextBox::drawRun(HDC dc, const PaintLine& line, int colour) {
    if (line.end <= line.start) return;
    // The shown part of one line, in one piece for ExtTextOutW: the text keeps its units in blocks.
    const std::u16string shown = controller_.view().text().substr(line.start, line.end - line.start);
    const std::u16string_view run = shown;
    std::vector<INT> dx(run.size(), 0);
    const char32_t first = codePointAt(run, 0).first;
    for (std::size_t i = 0; i < run.size();) {
        const auto [c, units] = codePointAt(run, i);
        Pixels step = measurer_.advance(c);
        if (i + units < run.size()) step += measurer_.kerning(c, codePointAt(run, i + units).first);
        dx[i] = toInt(step);
        i += units;
    }
    SetTextColor(dc, GetSysColor(colour));
    ExtTextOutW(dc, toInt(line.left + measurer_.kerning(line.before, first)), toInt(line.top), 0, nullptr,
                reinterpret_cast<const wchar_t*>(run.data()), static_cast<UINT>(run.size()), dx.data());
}

void TextBox::paint() {
    PAINTSTRUCT paint{};
    HDC screen = BeginPaint(hwnd_, &paint);
    const RECT area = paint.rcPaint;
    const int width = area.right - area.left, height = area.bottom - area.top;
    if (width > 0 && height > 0) {
        // Off screen first, then copied in one go: the highlight never flickers over the text.
        HDC canvas = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
        HGDIOBJ previousBitmap = SelectObject(canvas, bitmap);
        SetViewportOrgEx(canvas, -area.left, -area.top, nullptr);
        FillRect(canvas, &area, GetSysColorBrush(COLOR_WINDOW));
        HGDIOBJ previousFont = SelectObject(canvas, font_ ? font_ : GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(canvas, TRANSPARENT);
        SetTextAlign(canvas, TA_LEFT | TA_TOP | TA_NOUPDATECP);
        for (const PaintLine& line :
             controller_.view().paintLines({area.left, area.top, area.right, area.bottom})) {
            drawRun(canvas, line, COLOR_WINDOWTEXT);
            // The selection shows while the text box has the focus, as a text box's does by default.
            if (!focused_ || line.selectedStart >= line.selectedEnd) continue;
            const RECT selected{toInt(line.selectedLeft), toInt(line.top), toInt(line.selectedRight),
                                toInt(line.top + metrics_.lineHeight)};
            FillRect(canvas, &selected, GetSysColorBrush(COLOR_HIGHLIGHT));
            const int saved = SaveDC(canvas);
            IntersectClipRect(canvas, selected.left, selected.top, selected.right, selected.bottom);
            drawRun(canvas, line, COLOR_HIGHLIGHTTEXT);
            RestoreDC(canvas, saved);
        }
        SelectObject(canvas, previousFont);
        BitBlt(screen, area.left, area.top, width, height, canvas, area.left, area.top, SRCCOPY);
        SelectObject(canvas, previousBitmap);
        DeleteObject(bitmap);
        DeleteDC(canvas);
    }
    EndPaint(hwnd_, &paint);
}

void TextBox::toClipboard(std::u16string_view text) {
    // With Windows' line breaks, a lone CR or LF of the program's text among them.
    const std::u16string selected = withLineBreaks(text, windowsConventions.clipboardLineBreak);
    if (selected.empty() || !OpenClipboard(hwnd_)) return;
    EmptyClipboard();
    if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (selected.size() + 1) * sizeof(char16_t))) {
        if (auto* units = static_cast<char16_t*>(GlobalLock(memory))) {
            std::memcpy(units, selected.data(), selected.size() * sizeof(char16_t));
            units[selected.size()] = u'\0';
            GlobalUnlock(memory);
            if (!SetClipboardData(CF_UNICODETEXT, memory)) GlobalFree(memory);
        } else {
            GlobalFree(memory);
        }
    }
    CloseClipboard();
}

void TextBox::showContextMenu(ViewPoint at) {
    POINT point{toInt(at.x), toInt(at.y)};
    ClientToScreen(hwnd_, &point);
    popUpContextMenu(point);
}

void TextBox::popUpContextMenu(POINT at) {
    HMENU menu = CreatePopupMenu();
    if (!menu) return;
    for (const MenuEntry entry : controller_.contextMenu()) {
        if (entry.item == MenuItem::Separator)
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        else if (const wchar_t* caption = menuCaptions[std::size_t(entry.item)])
            AppendMenuW(menu, MF_STRING | (entry.enabled ? MF_ENABLED : MF_GRAYED), UINT(entry.item) + 1,
                        caption);
    }
    menuKeyHeld_ = pressed(VK_F10);
    HWND hwnd = hwnd_;
    const auto chosen = static_cast<UINT>(
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x, at.y, 0, hwnd, nullptr));
    DestroyMenu(menu);
    // The menu's own message loop may have seen the window go.
    if (!IsWindow(hwnd) || of(hwnd) != this) return;
    if (chosen != 0) controller_.choose(static_cast<MenuItem>(chosen - 1));
}

LRESULT TextBox::route(UINT message, WPARAM wParam, LPARAM lParam) {
    const ViewPoint point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    switch (message) {
    case WM_SETFONT:
        setFont(reinterpret_cast<HFONT>(wParam));
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(font_);
    case WM_SIZE:
        forgetBars();
        controller_.setViewport(LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_ERASEBKGND:
        return 1; // WM_PAINT covers every pixel
    case WM_PAINT:
        paint();
        return 0;
    case WM_SETFOCUS:
        focused_ = true;
        createCaret();
        InvalidateRect(hwnd_, nullptr, FALSE); // the selection shows
        return 0;
    case WM_KILLFOCUS:
        focused_ = false;
        DestroyCaret();
        InvalidateRect(hwnd_, nullptr, FALSE);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        SetFocus(hwnd_);
        SetCapture(hwnd_);
        controller_.mouseDown(point, modifiers(), message == WM_LBUTTONDBLCLK);
        return 0;
    case WM_MOUSEMOVE:
        if (GetCapture() == hwnd_) controller_.mouseMove(point);
        return 0;
    case WM_LBUTTONUP:
        if (GetCapture() == hwnd_) ReleaseCapture();
        controller_.mouseUp();
        return 0;
    case WM_CAPTURECHANGED:
        controller_.mouseUp();
        return 0;
    case WM_TIMER:
        if (wParam != autoscrollTimer) break;
        controller_.autoscrollTick();
        return 0;
    case WM_MOUSEWHEEL:
        controller_.wheel(GET_WHEEL_DELTA_WPARAM(wParam), 0, modifiers());
        return 0;
    case WM_MOUSEHWHEEL:
        controller_.wheel(0, GET_WHEEL_DELTA_WPARAM(wParam), modifiers());
        return 0;
    case WM_VSCROLL:
    case WM_HSCROLL: {
        const Bar bar = message == WM_VSCROLL ? Bar::Vertical : Bar::Horizontal;
        const std::optional<ScrollAction> action = fromNative(scrollActions, LOWORD(wParam));
        if (!action) return 0;
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_TRACKPOS;
        // The full 32-bit place: the one in wParam stops at 16 bits.
        if (action == ScrollAction::Track)
            GetScrollInfo(hwnd_, bar == Bar::Vertical ? SB_VERT : SB_HORZ, &info);
        controller_.scroll(bar, *action, info.nTrackPos);
        return 0;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        // The modifiers are asked of the system only for a key that uses them: typing reaches here too.
        const std::optional<BoxKey> key = fromNative(boxKeys, static_cast<int>(wParam));
        if (key && controller_.key(*key, modifiers())) return 0;
        break;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP:
        // The menu came on the key going down; the system's default would bring it (or the menu bar, for
        // F10) again on its release.
        if (wParam == VK_APPS || (wParam == VK_F10 && std::exchange(menuKeyHeld_, false))) return 0;
        break;
    case WM_CONTEXTMENU:
        if (lParam == -1)
            controller_.openContextMenu();
        else
            popUpContextMenu({static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
        return 0;
    case WM_CHAR:
        return 0; // the program has had the key press, and nothing typed goes into the text
    case WM_GETDLGCODE:
        return DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL | DLGC_WANTALLKEYS;
    case WM_SYSCOLORCHANGE:
        InvalidateRect(hwnd_, nullptr, FALSE);
        return 0;
    case WM_SETTINGCHANGE:
    case WM_THEMECHANGED:
        forgetBars();
        readSettings();
        InvalidateRect(hwnd_, nullptr, FALSE);
        break;
    default:
        if (const std::optional<LRESULT> answer = editMessage(message, wParam, lParam)) return *answer;
        break;
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

} // namespace forms::win32
