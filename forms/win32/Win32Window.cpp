// A program window as a native Win32 window: building it from its design, routing its messages into the
// forms core's events, and its controls' properties.
#include "Win32Window.hpp"

#include "forms/core/Keys.hpp"

#include <commctrl.h>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace forms::win32 {
namespace {

// Command identifiers: menu items from 100 on, controls from 1000 on (in their design's order).
constexpr int firstMenuId = 100;
constexpr int firstControlId = 1000;

[[noreturn]] void cannotBuild(const std::string& what) { throw std::runtime_error("cannot create " + what); }

DWORD windowStyle(const WindowDesign& design) {
    // Children are left out of the window's own painting, so the text area does not flicker.
    DWORD style = WS_CLIPCHILDREN;
    if (design.border == BorderStyle::Sizable) {
        style |= WS_OVERLAPPEDWINDOW;
        if (!design.controlBox) style &= ~(WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
    } else {
        style |= WS_POPUP | WS_CAPTION;
        if (design.controlBox) style |= WS_SYSMENU;
    }
    return style;
}

DWORD windowExStyle(const WindowDesign& design) {
    if (design.border != BorderStyle::FixedToolWindow) return 0;
    // A tool window stays out of the taskbar unless it asks to be there.
    return WS_EX_TOOLWINDOW | (design.showInTaskbar ? WS_EX_APPWINDOW : 0);
}

} // namespace

Win32Window::Win32Window(Context& context, const WindowDesign& design, WindowEvents& events)
    : context_(context), design_(design), events_(events) {
    try {
        const Scale& scale = context.scale();
        const DWORD style = windowStyle(design), exStyle = windowExStyle(design);
        if (design.font) windowFont_ = createFont(*design.font, design.name);
        HMENU menu = design.menu.empty() ? nullptr : buildMenu(design.menu, true);
        RECT outer{0, 0, scale.pixels(design.clientWidth), scale.pixels(design.clientHeight)};
        AdjustWindowRectEx(&outer, style, menu != nullptr, exStyle);
        // No owner: a window of the program stays open when another one goes.
        CreateWindowExW(exStyle, context.formClass(), wide(design.caption), style, CW_USEDEFAULT,
                        CW_USEDEFAULT, outer.right - outer.left, outer.bottom - outer.top, nullptr, menu,
                        context.instance(), this);
        if (!hwnd_) {
            if (menu) DestroyMenu(menu);
            cannotBuild("the window " + design.name);
        }
        if (design.icon) {
            Pictures& pictures = context.pictures();
            SendMessageW(hwnd_, WM_SETICON, ICON_BIG,
                         reinterpret_cast<LPARAM>(pictures.icon(design.icon, GetSystemMetrics(SM_CXICON))));
            SendMessageW(hwnd_, WM_SETICON, ICON_SMALL,
                         reinterpret_cast<LPARAM>(pictures.icon(design.icon, GetSystemMetrics(SM_CXSMICON))));
        }
        buildControls();
    } catch (...) {
        release();
        throw;
    }
    built_ = true;
}

Win32Window::~Win32Window() { release(); }

void Win32Window::release() {
    // Screen readers' objects go first, while everything they would read is still there.
    accessible_.reset();
    if (hwnd_) {
        // Messages sent while the window goes (WM_DESTROY, focus changes) find no window object any more.
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        if (dialogKeys_) context_.releaseDialogKeys(hwnd_);
        DestroyWindow(std::exchange(hwnd_, nullptr));
    }
    for (HFONT font : fonts_)
        DeleteObject(font);
    fonts_.clear();
}

HFONT Win32Window::createFont(const Font& font, const std::string& forWhat) {
    // A negative height asks for the character height without the internal leading, as point sizes mean.
    HFONT created =
        CreateFontW(-context_.scale().fontPixels(font.points), 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL,
                    font.italic, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, wide(font.name));
    if (!created) cannotBuild("the font of " + forWhat);
    fonts_.push_back(created);
    return created;
}

HMENU Win32Window::buildMenu(const std::vector<MenuDesign>& items, bool menuBar) {
    HMENU menu = menuBar ? CreateMenu() : CreatePopupMenu();
    if (!menu) cannotBuild("the menu of " + design_.name);
    for (const MenuDesign& item : items) {
        BOOL added = FALSE;
        if (!item.items.empty()) {
            HMENU popup = nullptr;
            try {
                popup = buildMenu(item.items, false);
            } catch (...) {
                DestroyMenu(menu);
                throw;
            }
            added = AppendMenuW(menu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(popup),
                                wide(item.caption));
            if (added)
                menuTitles_.emplace_back(popup, &item.name);
            else
                DestroyMenu(popup);
        } else if (isSeparator(item)) {
            added = AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        } else {
            const auto id = static_cast<UINT_PTR>(firstMenuId + menuItems_.size());
            menuItems_.push_back(item.name);
            added = AppendMenuW(menu, MF_STRING, id, wide(item.caption));
        }
        if (!added) {
            DestroyMenu(menu);
            cannotBuild("the menu item " + design_.name + "." + item.name);
        }
    }
    return menu;
}

void Win32Window::buildControls() {
    controls_.reserve(design_.controls.size());
    for (const ControlDesign& design : design_.controls) {
        const Font* font = fontOf(design_, design);
        HFONT native = !font ? context_.defaultFont()
                       : design_.font && font == &*design_.font
                           ? windowFont_
                           : createFont(*font, design_.name + "." + design.name);
        const int id = firstControlId + static_cast<int>(controls_.size());
        controls_.push_back(NativeControl{&design, id, nullptr, native,
                                          controlBox(design, design.width, design.height, context_.scale()),
                                          &design.text});
    }
    const std::size_t first = firstFocus(design_);
    // Rearmost first, as each new child window goes in front of its elder siblings.
    for (auto control = controls_.rbegin(); control != controls_.rend(); ++control) {
        if (isWindowless(control->design->kind)) continue;
        control->hwnd = createNativeControl(context_, hwnd_, *control,
                                            std::size_t(&*control - controls_.data()) == first);
        if (!control->hwnd) cannotBuild("the control " + design_.name + "." + control->design->name);
        const auto index = static_cast<UINT_PTR>(&*control - controls_.data());
        if (control->design->kind == ControlKind::TextBox)
            TextBox::of(control->hwnd)->setFilter(textBoxFilter, index);
        else
            SetWindowSubclass(control->hwnd, controlProc, index, 0);
    }
    accessible_ = std::make_unique<AccessibleTree>(context_, hwnd_, design_, controls_);
    focus_ = first == noControl ? nullptr : controls_[first].hwnd;
    dialogKeys_ = std::none_of(controls_.begin(), controls_.end(),
                               [](const NativeControl& c) { return c.design->kind == ControlKind::TextBox; });
    if (dialogKeys_) context_.takeDialogKeys(hwnd_);
}

void Win32Window::show() {
    if (shown_) {
        if (IsIconic(hwnd_)) ShowWindow(hwnd_, SW_RESTORE);
        SetForegroundWindow(hwnd_);
        return;
    }
    shown_ = true;
    RECT work{}, outer{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    GetWindowRect(hwnd_, &outer);
    const int left = work.left + std::max(0L, ((work.right - work.left) - (outer.right - outer.left)) / 2);
    const int top = work.top + std::max(0L, ((work.bottom - work.top) - (outer.bottom - outer.top)) / 2);
    SetWindowPos(hwnd_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(hwnd_, SW_SHOWNORMAL);
    UpdateWindow(hwnd_);
}

Twips Win32Window::outerWidth() const {
    RECT outer{};
    GetWindowRect(hwnd_, &outer);
    return context_.scale().twips(outer.right - outer.left);
}

Twips Win32Window::outerHeight() const {
    RECT outer{};
    GetWindowRect(hwnd_, &outer);
    return context_.scale().twips(outer.bottom - outer.top);
}

ControlSize Win32Window::setControlSize(std::size_t control, Twips width, Twips height) {
    NativeControl& changed = controls_[control];
    changed.box = controlBox(*changed.design, width, height, context_.scale());
    if (changed.hwnd)
        SetWindowPos(changed.hwnd, nullptr, changed.box.left, changed.box.top,
                     changed.box.right - changed.box.left, changed.box.bottom - changed.box.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    else
        InvalidateRect(hwnd_, nullptr, FALSE);
    return {width, height};
}

void Win32Window::setControlCaption(std::size_t control, const std::u16string& caption) {
    NativeControl& changed = controls_[control];
    changed.caption = &caption;
    if (changed.hwnd)
        SetWindowTextW(changed.hwnd, wide(caption));
    else
        InvalidateRect(hwnd_, nullptr, FALSE);
    if (changed.design->kind == ControlKind::Label && accessible_) accessible_->nameChanged(changed);
}

// The view lays out only what changed when the text grows or shrinks at its end, as it does on almost every
// key, and leaves the caret at the end in view, so the text seems to be typed.
const text::Text& Win32Window::setTextBoxText(std::size_t textBox, text::Text text) {
    TextBox* box = TextBox::of(controls_[textBox].hwnd);
    box->assign(std::move(text));
    return box->text();
}

void Win32Window::paint() {
    PAINTSTRUCT paint{};
    HDC screen = BeginPaint(hwnd_, &paint);
    RECT client{};
    GetClientRect(hwnd_, &client);
    if (client.right > 0 && client.bottom > 0) {
        // Painted off screen first, rearmost first, then copied in one go: no flicker between the layers.
        HDC canvas = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
        HGDIOBJ previous = SelectObject(canvas, bitmap);
        FillRect(canvas, &client, GetSysColorBrush(COLOR_BTNFACE));
        Pictures& pictures = context_.pictures();
        if (design_.picture)
            paintPicture(canvas, design_.picture, backgroundBox(*design_.picture, context_.scale()),
                         pictures);
        for (auto control = controls_.rbegin(); control != controls_.rend(); ++control)
            if (isWindowless(control->design->kind))
                paintWindowless(canvas, *control, context_.scale(), pictures);
        BitBlt(screen, paint.rcPaint.left, paint.rcPaint.top, paint.rcPaint.right - paint.rcPaint.left,
               paint.rcPaint.bottom - paint.rcPaint.top, canvas, paint.rcPaint.left, paint.rcPaint.top,
               SRCCOPY);
        SelectObject(canvas, previous);
        DeleteObject(bitmap);
        DeleteDC(canvas);
    }
    EndPaint(hwnd_, &paint);
}

Win32Window* Win32Window::of(HWND hwnd) {
    return hwnd ? reinterpret_cast<Win32Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)) : nullptr;
}

void Win32Window::registerClass(HINSTANCE instance, const wchar_t* name) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    // Redrawn whole on every size change: the background picture and windowless controls hang off the
    // top left, but a window may paint more than it shows.
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512) /* IDC_ARROW */);
    windowClass.lpszClassName = name;
    if (!RegisterClassExW(&windowClass)) throw std::runtime_error("cannot register the window class");
}

void Win32Window::unregisterClass(HINSTANCE instance, const wchar_t* name) {
    UnregisterClassW(name, instance);
}

// The forms core's edge: exceptions stop there, as they cannot unwind through the system's frames.
LRESULT CALLBACK Win32Window::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<Win32Window*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->hwnd_ = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    Win32Window* self = of(hwnd);
    if (!self) return DefWindowProcW(hwnd, message, wParam, lParam);
    return self->context_.guarded([&] { return self->route(message, wParam, lParam); });
}

LRESULT Win32Window::route(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE:
        if (built_) events_.resized();
        return 0;
    case WM_CLOSE:
        events_.closeRequested();
        return 0;
    case WM_COMMAND:
        command(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
        return 0;
    case WM_INITMENUPOPUP:
        if (!HIWORD(lParam)) menuOpened(reinterpret_cast<HMENU>(wParam)); // not the control menu
        return 0;
    case WM_ACTIVATE:
        // The focused control is remembered when the window goes inactive and given back on WM_SETFOCUS.
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focused = GetFocus();
            if (focused && IsChild(hwnd_, focused)) focus_ = focused;
        }
        break;
    case WM_SETFOCUS:
        if (focus_) SetFocus(focus_);
        return 0;
    case WM_GETOBJECT:
        if (!accessible_) break;
        if (const LRESULT object = accessible_->answer(nullptr, wParam, lParam)) return object;
        break;
    case WM_ERASEBKGND:
        return 1; // WM_PAINT covers every pixel
    case WM_PAINT:
        paint();
        return 0;
    case WM_SYSCOLORCHANGE:
    case WM_SETTINGCHANGE:
    case WM_THEMECHANGED:
        // Only top-level windows hear of these: the text boxes repaint in the new colours and settings.
        for (const NativeControl& control : controls_)
            if (control.design->kind == ControlKind::TextBox && control.hwnd)
                SendMessageW(control.hwnd, message, wParam, lParam);
        break;
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

void Win32Window::command(WORD id, WORD notification, HWND from) {
    if (!from) {
        const std::size_t item = id - firstMenuId;
        if (id >= firstMenuId && item < menuItems_.size()) events_.click(menuItems_[item]);
        return;
    }
    const std::size_t index = id - firstControlId;
    if (notification == BN_CLICKED && id >= firstControlId && index < controls_.size() &&
        controls_[index].design->kind == ControlKind::CommandButton)
        events_.click(controls_[index].design->name);
}

// A menu title's Click comes as its menu opens, by the mouse or the keyboard.
void Win32Window::menuOpened(HMENU popup) {
    for (const auto& [menu, name] : menuTitles_)
        if (menu == popup) return events_.click(*name);
}

// Tab and Shift+Tab go round the window's controls in tab order: the system would go by their places in
// front of one another.
void Win32Window::moveFocus(const NativeControl& from, bool back) {
    const std::size_t next = nextFocus(design_, std::size_t(&from - controls_.data()), back);
    if (next != noControl) SetFocus(controls_[next].hwnd);
}

LRESULT CALLBACK Win32Window::controlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                          UINT_PTR index, DWORD_PTR) {
    if (message == WM_NCDESTROY) RemoveWindowSubclass(hwnd, controlProc, index);
    Win32Window* self = of(GetParent(hwnd));
    if (!self || message == WM_NCDESTROY) return DefSubclassProc(hwnd, message, wParam, lParam);
    return self->context_.guarded(
        [&] { return self->routeControl(hwnd, self->controls_[index], message, wParam, lParam); });
}

// Every control with a window of its own answers screen readers with the program's object for it, which
// names it and tells its state the same way on every system.
LRESULT Win32Window::routeControl(HWND hwnd, const NativeControl& control, UINT message, WPARAM wParam,
                                  LPARAM lParam) {
    if (message == WM_GETOBJECT && accessible_)
        if (const LRESULT object = accessible_->answer(&control, wParam, lParam)) return object;
    const auto* key = reinterpret_cast<const MSG*>(lParam);
    if (message == WM_GETDLGCODE && key && key->message == WM_KEYDOWN && key->wParam == VK_TAB)
        return DefSubclassProc(hwnd, message, wParam, lParam) | DLGC_WANTTAB;
    if (message == WM_KEYDOWN && wParam == VK_TAB) {
        moveFocus(control, GetKeyState(VK_SHIFT) < 0);
        return 0;
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

std::optional<LRESULT> Win32Window::textBoxFilter(HWND box, UINT message, WPARAM wParam, LPARAM lParam,
                                                  UINT_PTR index) {
    Win32Window* self = of(GetParent(box));
    if (!self) return std::nullopt;
    const NativeControl& control = self->controls_[index];
    if (message == WM_GETOBJECT && self->accessible_)
        if (const LRESULT object = self->accessible_->answer(&control, wParam, lParam)) return object;
    return self->routeTextBox(box, control, message, wParam, lParam);
}

// Windows makes Ctrl+Backspace 127, Wine makes it 8 as it does Ctrl+H: the key's scan code tells them apart.
char16_t Win32Window::keyCode(WPARAM wParam, LPARAM lParam) {
    const auto code = static_cast<char16_t>(wParam);
    const UINT scanCode = (lParam >> 16) & 0xff;
    const bool ctrlOnly = GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) >= 0;
    return code == u'\b' && ctrlOnly && MapVirtualKeyW(scanCode, MAPVK_VSC_TO_VK) == VK_BACK ? u'\x7f' : code;
}

// A text box raises KeyPress for every character, which its view never sees: every text box is locked, and
// the view takes no cut, paste, deletion or undo either.
std::optional<LRESULT> Win32Window::routeTextBox(HWND box, const NativeControl& control, UINT message,
                                                 WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CHAR: {
        const char16_t code = keyCode(wParam, lParam);
        if (copiesFirst({&code, 1})) SendMessageW(box, WM_COPY, 0, 0);
        events_.keyPress(static_cast<std::size_t>(&control - controls_.data()), code);
        return 0;
    }
    case WM_IME_STARTCOMPOSITION:
    case WM_IME_COMPOSITION:
    case WM_IME_ENDCOMPOSITION:
    case WM_IME_CHAR:
        // The system's default turns a composition's result into WM_CHAR, one per UTF-16 unit, and each of
        // them is a key press above.
        return DefWindowProcW(box, message, wParam, lParam);
    }
    return std::nullopt;
}

} // namespace forms::win32
