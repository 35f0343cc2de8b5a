// The program's own text box window: GDI measuring and painting of forms::TextView, its input, scroll
// bars, caret, clipboard and context menu, and the EDIT messages that outside tools read it with.
#include "TextBox.hpp"

#include "Backend.hpp"
#include "forms/LineBreaks.hpp"
#include "forms/Utf16.hpp"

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

int toInt(Pixels value) {
    return static_cast<int>(
        std::clamp<Pixels>(value, std::numeric_limits<int>::min() / 2, std::numeric_limits<int>::max() / 2));
}

// EDIT messages pack coordinates and positions into 16-bit halves.
WORD toShort(Pixels value) {
    return static_cast<WORD>(static_cast<short>(std::clamp<Pixels>(value, -32768, 32767)));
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

enum MenuCommand : UINT {
    MenuUndo = 1,
    MenuCut,
    MenuCopy,
    MenuPaste,
    MenuDelete,
    MenuSelectAll,
};

} // namespace

GdiMeasurer::GdiMeasurer() : dc_(CreateCompatibleDC(nullptr)), advances_(0x10000, -1) {
    if (!dc_) throw std::runtime_error("cannot create a device context for the text box");
}

GdiMeasurer::~GdiMeasurer() {
    if (original_) SelectObject(dc_, original_);
    DeleteDC(dc_);
}

void GdiMeasurer::setFont(HFONT font) {
    HGDIOBJ previous = SelectObject(dc_, font);
    if (!original_) original_ = previous;
    std::fill(advances_.begin(), advances_.end(), -1);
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

Pixels GdiMeasurer::advance(char32_t c) {
    if (c < 0x10000) {
        int& known = advances_[c];
        if (known < 0) {
            const wchar_t unit = static_cast<wchar_t>(c);
            SIZE size{};
            known = GetTextExtentPoint32W(dc_, &unit, 1, &size) ? std::max<LONG>(size.cx, 0) : 0;
        }
        return known;
    }
    // Outside the BMP is rare enough to ask the font every time.
    const wchar_t pair[] = {static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10)),
                            static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF))};
    SIZE size{};
    return GetTextExtentPoint32W(dc_, pair, 2, &size) ? std::max<LONG>(size.cx, 0) : 0;
}

Pixels GdiMeasurer::kerning(char32_t before, char32_t c) const {
    if (before == 0 || before > 0xFFFF || c > 0xFFFF || kerning_.empty()) return 0;
    const std::uint32_t key = std::uint32_t(before) << 16 | std::uint32_t(c);
    const auto found =
        std::lower_bound(kerning_.begin(), kerning_.end(), std::pair<std::uint32_t, int>(key, INT_MIN));
    return found != kerning_.end() && found->first == key ? found->second : 0;
}

Pixels GdiMeasurer::width(std::u16string_view run, char32_t before) {
    Pixels width = 0;
    for (std::size_t i = 0; i < run.size();) {
        const auto [c, units] = codePointAt(run, i);
        width += advance(c) + kerning(before, c);
        before = c;
        i += units;
    }
    return width;
}

void TextBox::registerClass(HINSTANCE instance) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    // Double-clicks select words; the view repaints what changed, so no redraw on every size change.
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = windowProc;
    windowClass.cbWndExtra = sizeof(TextBox*);
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32513) /* IDC_IBEAM */);
    windowClass.lpszClassName = TextBox::windowClass;
    if (!RegisterClassExW(&windowClass)) throw std::runtime_error("cannot register the text box class");
}

void TextBox::unregisterClass(HINSTANCE instance) { UnregisterClassW(windowClass, instance); }

TextBox* TextBox::of(HWND hwnd) { return reinterpret_cast<TextBox*>(GetWindowLongPtrW(hwnd, 0)); }

TextBox::TextBox(HWND hwnd, Backend& backend) : hwnd_(hwnd), backend_(backend), view_(measurer_) {
    measurer_.setFont(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
    readSettings();
}

// The window owns its view: made as the window is, gone as the window goes.
LRESULT CALLBACK TextBox::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* backend = static_cast<Backend*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        if (!backend) return FALSE;
        try {
            SetWindowLongPtrW(
                hwnd, 0, reinterpret_cast<LONG_PTR>(std::make_unique<TextBox>(hwnd, *backend).release()));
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
    return self->backend_.guarded([&] {
        if (self->filter_)
            if (const std::optional<LRESULT> answer =
                    self->filter_(hwnd, message, wParam, lParam, self->filterData_))
                return *answer; // the view may be gone with a handler that unloaded its window
        return self->route(message, wParam, lParam);
    });
}

void TextBox::assign(std::u16string text) {
    // Sizes tell almost every change apart without reading a long text through.
    const bool changed = text.size() != view_.text().size() || text != view_.text();
    view_.assign(std::move(text));
    update();
    if (changed) NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, hwnd_, OBJID_CLIENT, CHILDID_SELF);
}

void TextBox::setFont(HFONT font) {
    font_ = font;
    HFONT used = font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    measurer_.setFont(used);
    readSettings();
    view_.remeasure();
    if (focused_) {
        // The caret takes the new line height.
        DestroyCaret();
        CreateCaret(hwnd_, nullptr, toInt(metrics_.caretWidth), toInt(metrics_.lineHeight));
        caretShown_ = {-1, -1, -1, -1};
        ShowCaret(hwnd_);
    }
    InvalidateRect(hwnd_, nullptr, FALSE);
    update();
}

// The font's metrics and the desktop's settings for the caret and the wheel.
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
                                  ? static_cast<int>(std::max<std::size_t>(view_.pageLines(), 1))
                                  : static_cast<int>(lines);
    if (SystemParametersInfoW(SPI_GETWHEELSCROLLCHARS, 0, &chars, 0))
        metrics_.wheelChars = static_cast<int>(chars);
    view_.setMetrics(metrics_);
}

Modifiers TextBox::modifiers() const { return {pressed(VK_SHIFT), pressed(VK_CONTROL)}; }

void TextBox::update() {
    const ViewRect dirty = view_.takeDirty();
    if (!dirty.empty()) {
        const RECT rect = toRect(dirty);
        InvalidateRect(hwnd_, &rect, FALSE);
    }
    updateBar(Bar::Vertical);
    updateBar(Bar::Horizontal);
    barsSet_ = true;
    placeCaret();
    const bool autoscroll = view_.wantsAutoscroll();
    if (autoscroll != timer_) {
        timer_ = autoscroll;
        if (autoscroll)
            SetTimer(hwnd_, autoscrollTimer, autoscrollMilliseconds, nullptr);
        else
            KillTimer(hwnd_, autoscrollTimer);
    }
}

// Wine draws a themed scroll bar slowly: the bar is told every change, but drawn only when its thumb moves.
void TextBox::updateBar(Bar bar) {
    const bool vertical = bar == Bar::Vertical;
    const ScrollBarState now = vertical ? view_.verticalBar() : view_.horizontalBar();
    ScrollBarState& shown = shownBars_[vertical ? 0 : 1];
    if (barsSet_ && shown == now) return;
    RECT client{};
    GetClientRect(hwnd_, &client);
    const Pixels track = vertical ? client.bottom - 2 * GetSystemMetrics(SM_CYVSCROLL)
                                  : client.right - 2 * GetSystemMetrics(SM_CXHSCROLL);
    const Pixels least = GetSystemMetrics(vertical ? SM_CYVTHUMB : SM_CXHTHUMB);
    const bool redraw = !barsSet_ || needsRedraw(shown, now, track, least);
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

void TextBox::placeCaret() {
    const ViewRect caret = view_.caretRect();
    if (caret == caretShown_) return;
    caretShown_ = caret;
    if (focused_) SetCaretPos(toInt(caret.left), toInt(caret.top));
    NotifyWinEvent(EVENT_OBJECT_LOCATIONCHANGE, hwnd_, OBJID_CARET, CHILDID_SELF);
}

// The same advances as measured, kerned the same way, through a per-character dx array.
void TextBox::drawRun(HDC dc, const PaintLine& line, int colour) {
    if (line.end <= line.start) return;
    const std::u16string_view run =
        std::u16string_view(view_.text()).substr(line.start, line.end - line.start);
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
        for (const PaintLine& line : view_.paintLines({area.left, area.top, area.right, area.bottom})) {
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

void TextBox::copy() {
    // With Windows' line breaks, CR LF, a lone CR or LF of the program's text among them.
    const std::u16string selected = withLineBreaks(view_.selectedText(), u"\r\n");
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

// A text box's own menu; a locked one offers only what leaves its text as it is.
void TextBox::contextMenu(LPARAM at) {
    POINT point{static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))};
    if (at == -1) {
        const ViewRect caret = view_.caretRect();
        point = {toInt(caret.left), toInt(caret.bottom)};
        ClientToScreen(hwnd_, &point);
    }
    HMENU menu = CreatePopupMenu();
    if (!menu) return;
    const UINT copyState = view_.hasSelection() ? MF_ENABLED : MF_GRAYED;
    const UINT allState = view_.text().empty() ? MF_GRAYED : MF_ENABLED;
    AppendMenuW(menu, MF_STRING | MF_GRAYED, MenuUndo, L"&Undo");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING | MF_GRAYED, MenuCut, L"Cu&t");
    AppendMenuW(menu, MF_STRING | copyState, MenuCopy, L"&Copy");
    AppendMenuW(menu, MF_STRING | MF_GRAYED, MenuPaste, L"&Paste");
    AppendMenuW(menu, MF_STRING | MF_GRAYED, MenuDelete, L"&Delete");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING | allState, MenuSelectAll, L"Select &All");
    HWND hwnd = hwnd_;
    const auto chosen = static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY,
                                                         point.x, point.y, 0, hwnd, nullptr));
    DestroyMenu(menu);
    // The menu's own message loop may have seen the window go.
    if (!IsWindow(hwnd) || of(hwnd) != this) return;
    if (chosen == MenuCopy) copy();
    if (chosen == MenuSelectAll) {
        view_.selectAll();
        update();
    }
}

bool TextBox::keyDown(WPARAM key) {
    Key moved{};
    switch (key) {
    case VK_LEFT:
        moved = Key::Left;
        break;
    case VK_RIGHT:
        moved = Key::Right;
        break;
    case VK_UP:
        moved = Key::Up;
        break;
    case VK_DOWN:
        moved = Key::Down;
        break;
    case VK_HOME:
        moved = Key::Home;
        break;
    case VK_END:
        moved = Key::End;
        break;
    case VK_PRIOR:
        moved = Key::PageUp;
        break;
    case VK_NEXT:
        moved = Key::PageDown;
        break;
    case VK_INSERT:
        if (pressed(VK_CONTROL) && !pressed(VK_SHIFT) && !pressed(VK_MENU)) copy();
        return true;
    case VK_APPS:
        contextMenu(-1);
        return true;
    default:
        return false;
    }
    // The modifiers are asked of the system only for a key that uses them: typing reaches here too.
    view_.key(moved, modifiers());
    update();
    return true;
}

std::size_t TextBox::position(WPARAM given) const {
    const auto index = static_cast<std::ptrdiff_t>(static_cast<INT_PTR>(given));
    if (index < 0) return view_.active();
    return std::min(static_cast<std::size_t>(index), view_.text().size());
}

// Where a character is drawn, in client pixels, as EM_POSFROMCHAR gives it; -1 past the last one.
LRESULT TextBox::edgeOf(std::size_t position) const {
    if (position >= view_.text().size()) return -1;
    const std::size_t line = view_.lineOf(position);
    const Pixels x = view_.xOf(position) - view_.scrollX();
    const Pixels y =
        (static_cast<Pixels>(line) - static_cast<Pixels>(view_.firstVisibleLine())) * metrics_.lineHeight;
    return MAKELRESULT(toShort(x), toShort(y));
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
        view_.setViewport(LOWORD(lParam), HIWORD(lParam));
        barsSet_ = false; // the tracks changed length
        update();
        return 0;
    case WM_ERASEBKGND:
        return 1; // WM_PAINT covers every pixel
    case WM_PAINT:
        paint();
        return 0;
    case WM_SETFOCUS:
        focused_ = true;
        CreateCaret(hwnd_, nullptr, toInt(metrics_.caretWidth), toInt(metrics_.lineHeight));
        caretShown_ = {-1, -1, -1, -1};
        update();
        ShowCaret(hwnd_);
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
        view_.mouseDown(point, modifiers(), message == WM_LBUTTONDBLCLK);
        update();
        return 0;
    case WM_MOUSEMOVE:
        if (GetCapture() != hwnd_) return 0;
        view_.mouseMove(point);
        update();
        return 0;
    case WM_LBUTTONUP:
        if (GetCapture() == hwnd_) ReleaseCapture();
        view_.mouseUp();
        update();
        return 0;
    case WM_CAPTURECHANGED:
        view_.mouseUp();
        update();
        return 0;
    case WM_TIMER:
        if (wParam != autoscrollTimer) break;
        view_.autoscrollTick();
        update();
        return 0;
    case WM_MOUSEWHEEL:
        view_.wheel(GET_WHEEL_DELTA_WPARAM(wParam), 0, modifiers());
        update();
        return 0;
    case WM_MOUSEHWHEEL:
        view_.wheel(0, GET_WHEEL_DELTA_WPARAM(wParam), modifiers());
        update();
        return 0;
    case WM_VSCROLL:
    case WM_HSCROLL: {
        const Bar bar = message == WM_VSCROLL ? Bar::Vertical : Bar::Horizontal;
        ScrollAction action{};
        switch (LOWORD(wParam)) {
        case SB_LINEUP:
            action = ScrollAction::LineBack;
            break;
        case SB_LINEDOWN:
            action = ScrollAction::LineForward;
            break;
        case SB_PAGEUP:
            action = ScrollAction::PageBack;
            break;
        case SB_PAGEDOWN:
            action = ScrollAction::PageForward;
            break;
        case SB_TOP:
            action = ScrollAction::ToStart;
            break;
        case SB_BOTTOM:
            action = ScrollAction::ToEnd;
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            action = ScrollAction::Track;
            break;
        case SB_ENDSCROLL:
            action = ScrollAction::EndTrack;
            break;
        default:
            return 0;
        }
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_TRACKPOS;
        // The full 32-bit place: the one in wParam stops at 16 bits.
        if (action == ScrollAction::Track)
            GetScrollInfo(hwnd_, bar == Bar::Vertical ? SB_VERT : SB_HORZ, &info);
        view_.scroll(bar, action, info.nTrackPos);
        update();
        return 0;
    }
    case WM_KEYDOWN:
        if (keyDown(wParam)) return 0;
        break;
    case WM_SYSKEYDOWN:
        if (wParam == VK_F10 && pressed(VK_SHIFT)) {
            menuKeyHeld_ = true;
            contextMenu(-1);
            return 0;
        }
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        // The menu came on the key going down; the system's default would bring it (or the menu bar, for
        // F10) again on its release.
        if (wParam == VK_APPS || (wParam == VK_F10 && std::exchange(menuKeyHeld_, false))) return 0;
        break;
    case WM_CONTEXTMENU:
        contextMenu(lParam);
        return 0;
    case WM_CHAR:
        return 0; // the program has had the key press, and nothing typed goes into the text
    case WM_GETDLGCODE:
        return DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL | DLGC_WANTALLKEYS;
    case WM_COPY:
        copy();
        return 0;
    case WM_CUT:
    case WM_PASTE:
    case WM_CLEAR:
    case WM_UNDO:
    case EM_UNDO:
    case EM_CANUNDO:
    case EM_SETLIMITTEXT:
        return 0;
    case EM_GETLIMITTEXT:
        return 0x7FFFFFFE;
    case WM_SETTEXT:
        assign(lParam ? std::u16string(reinterpret_cast<const char16_t*>(lParam)) : std::u16string());
        return TRUE;
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(view_.text().size());
    case WM_GETTEXT: {
        if (wParam == 0 || !lParam) return 0;
        const std::size_t copied = std::min<std::size_t>(wParam - 1, view_.text().size());
        auto* out = reinterpret_cast<char16_t*>(lParam);
        std::memcpy(out, view_.text().data(), copied * sizeof(char16_t));
        out[copied] = u'\0';
        return static_cast<LRESULT>(copied);
    }
    case EM_GETSEL: {
        const auto start = static_cast<DWORD>(view_.selectionStart()),
                   end = static_cast<DWORD>(view_.selectionEnd());
        if (wParam) *reinterpret_cast<DWORD*>(wParam) = start;
        if (lParam) *reinterpret_cast<DWORD*>(lParam) = end;
        return MAKELRESULT(std::min<DWORD>(start, 0xFFFF), std::min<DWORD>(end, 0xFFFF));
    }
    case EM_SETSEL: {
        const auto start = static_cast<std::ptrdiff_t>(static_cast<int>(wParam));
        const auto end = static_cast<std::ptrdiff_t>(static_cast<int>(lParam));
        const std::size_t size = view_.text().size();
        auto clamped = [size](std::ptrdiff_t at) { return at < 0 ? size : std::min(std::size_t(at), size); };
        if (start < 0)
            view_.select(view_.active(), view_.active());
        else
            view_.select(clamped(start), clamped(end));
        update();
        return 0;
    }
    case EM_SCROLLCARET:
        view_.select(view_.anchor(), view_.active());
        update();
        return TRUE;
    case EM_GETLINECOUNT:
        return static_cast<LRESULT>(view_.lineCount());
    case EM_GETFIRSTVISIBLELINE:
        return static_cast<LRESULT>(view_.firstVisibleLine());
    case EM_LINEINDEX: {
        const auto line = static_cast<INT_PTR>(wParam);
        if (line < 0) return static_cast<LRESULT>(view_.lineStart(view_.lineOf(view_.active())));
        if (static_cast<std::size_t>(line) >= view_.lineCount()) return -1;
        return static_cast<LRESULT>(view_.lineStart(static_cast<std::size_t>(line)));
    }
    case EM_LINEFROMCHAR:
        return static_cast<LRESULT>(
            view_.lineOf(static_cast<INT_PTR>(wParam) < 0 ? view_.selectionStart() : position(wParam)));
    case EM_LINELENGTH: {
        if (static_cast<INT_PTR>(wParam) >= 0) {
            const std::size_t line = view_.lineOf(position(wParam));
            return static_cast<LRESULT>(view_.lineEnd(line) - view_.lineStart(line));
        }
        // What the selection's lines hold outside it.
        const std::size_t first = view_.lineOf(view_.selectionStart()),
                          last = view_.lineOf(view_.selectionEnd());
        return static_cast<LRESULT>(view_.selectionStart() - view_.lineStart(first) + view_.lineEnd(last) -
                                    std::min(view_.selectionEnd(), view_.lineEnd(last)));
    }
    case EM_POSFROMCHAR:
        return edgeOf(static_cast<std::size_t>(wParam));
    case EM_CHARFROMPOS: {
        const ViewPoint at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        const std::size_t found = view_.positionAt(at);
        return MAKELRESULT(static_cast<WORD>(found), static_cast<WORD>(view_.lineOf(found)));
    }
    case WM_SYSCOLORCHANGE:
        InvalidateRect(hwnd_, nullptr, FALSE);
        return 0;
    case WM_SETTINGCHANGE:
    case WM_THEMECHANGED:
        readSettings();
        view_.remeasure();
        barsSet_ = false;
        InvalidateRect(hwnd_, nullptr, FALSE);
        update();
        break;
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

} // namespace forms::win32
