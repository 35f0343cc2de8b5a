// Native child windows for text boxes and buttons, and the painting of labels, lines and pictures.
#include "Controls.hpp"

#include "Context.hpp"

#include <algorithm>

namespace forms::win32 {
namespace {

COLORREF colour(const std::optional<Rgb>& rgb, int systemColour) {
    return rgb ? RGB(rgb->red, rgb->green, rgb->blue) : GetSysColor(systemColour);
}

UINT textAlignment(Alignment alignment) {
    switch (alignment) {
    case Alignment::Right:
        return DT_RIGHT;
    case Alignment::Center:
        return DT_CENTER;
    case Alignment::Left:
        break;
    }
    return DT_LEFT;
}

void paintLabel(HDC dc, const NativeControl& label, const RECT& box) {
    if (!label.design->transparent) FillRect(dc, &box, GetSysColorBrush(COLOR_BTNFACE));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour(label.design->foreColor, COLOR_BTNTEXT));
    HGDIOBJ previous = SelectObject(dc, label.font);
    RECT textBox = box;
    // A label breaks its caption at words to fit its width, clipped to its box; '&' marks an access key.
    DrawTextW(dc, wide(*label.caption), -1, &textBox, DT_WORDBREAK | textAlignment(label.design->alignment));
    SelectObject(dc, previous);
}

void paintLine(HDC dc, const NativeControl& line, const Scale& scale) {
    // One pixel wide at every DPI, as a line's width is counted in pixels.
    HPEN pen = CreatePen(PS_SOLID, 1, colour(line.design->foreColor, COLOR_WINDOWTEXT));
    HGDIOBJ previous = SelectObject(dc, pen);
    const LineEnds& ends = line.design->line;
    MoveToEx(dc, scale.pixels(ends.x1), scale.pixels(ends.y1), nullptr);
    LineTo(dc, scale.pixels(ends.x2), scale.pixels(ends.y2));
    SelectObject(dc, previous);
    DeleteObject(pen);
}

} // namespace

bool isWindowless(ControlKind kind) {
    return kind == ControlKind::Label || kind == ControlKind::Line || kind == ControlKind::Picture;
}

RECT controlBox(const ControlDesign& control, Twips width, Twips height, const Scale& scale) {
    const PixelBox box = scale.box(control.left, control.top, width, height);
    return {box.left, box.top, box.left + box.width, box.top + box.height};
}

HWND createNativeControl(Context& context, HWND parent, const NativeControl& control, bool defaultButton) {
    const ControlDesign& design = *control.design;
    const RECT& box = control.box;
    const wchar_t* className = nullptr;
    const wchar_t* caption = wide(*control.caption);
    void* createParams = nullptr;
    DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    DWORD exStyle = 0;
    if (design.kind == ControlKind::TextBox) {
        className = context.textBoxClass();
        caption = nullptr; // the text goes to the view, exactly, once the window is there
        createParams = &context;
        exStyle = WS_EX_CLIENTEDGE;
        // The EDIT styles say to outside tools what kind of text box this is; the view itself keeps to
        // one text area's rules: never wrapped, and read-only to everything but the program.
        style |= ES_AUTOHSCROLL;
        if (design.multiLine) style |= ES_MULTILINE | ES_AUTOVSCROLL;
        if (design.scrollBars) style |= WS_HSCROLL | WS_VSCROLL;
        if (design.locked) style |= ES_READONLY;
    } else {
        className = L"BUTTON";
        style |= defaultButton ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    }
    HWND hwnd = CreateWindowExW(
        exStyle, className, caption, style, box.left, box.top, box.right - box.left, box.bottom - box.top,
        parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(control.id)),
        reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE)), createParams);
    if (!hwnd) return nullptr;
    SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(control.font), FALSE);
    if (design.kind == ControlKind::TextBox) TextBox::of(hwnd)->assign(design.text);
    return hwnd;
}

void paintWindowless(HDC dc, const NativeControl& control, const Scale& scale, Pictures& pictures) {
    const RECT& box = control.box;
    switch (control.design->kind) {
    case ControlKind::Label:
        paintLabel(dc, control, box);
        break;
    case ControlKind::Line:
        paintLine(dc, control, scale);
        break;
    case ControlKind::Picture:
        paintPicture(dc, control.design->picture, box, pictures);
        break;
    case ControlKind::TextBox:
    case ControlKind::CommandButton:
        break;
    }
}

RECT backgroundBox(const Picture& picture, const Scale& scale) {
    constexpr int twipsPerPixelAt96 = 15;
    return {0, 0, scale.pixels(static_cast<Twips>(picture.width * twipsPerPixelAt96)),
            scale.pixels(static_cast<Twips>(picture.height * twipsPerPixelAt96))};
}

void paintPicture(HDC dc, const Picture* picture, const RECT& box, Pictures& pictures) {
    const int width = box.right - box.left, height = box.bottom - box.top;
    if (!picture || width <= 0 || height <= 0) return;
    if (picture->icon) {
        DrawIconEx(dc, box.left, box.top, pictures.icon(picture, std::min(width, height)), width, height, 0,
                   nullptr, DI_NORMAL);
        return;
    }
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ previous = SelectObject(source, pictures.bitmap(picture));
    const SIZE size = pictures.bitmapSize(picture);
    // HALFTONE keeps the scaled picture smooth at other DPIs; at 96 DPI it is copied pixel for pixel.
    SetStretchBltMode(dc, HALFTONE);
    SetBrushOrgEx(dc, 0, 0, nullptr);
    StretchBlt(dc, box.left, box.top, width, height, source, 0, 0, size.cx, size.cy, SRCCOPY);
    SelectObject(source, previous);
    DeleteDC(source);
}

} // namespace forms::win32
