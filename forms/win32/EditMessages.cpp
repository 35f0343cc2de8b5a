// The EDIT messages of the program's text box: what other programs and screen readers ask of a text box
// (its text, selection, lines and where characters are drawn), answered as an EDIT control answers them.
// Only WM_SETTEXT changes the text, as a locked EDIT lets it: it assigns the whole text, as the program's
// own assignment does. Nothing else edits it: a locked box takes no cut, paste, deletion or undo.
#include "TextBox.hpp"

#include <algorithm>
#include <cstring>

namespace forms::win32 {
namespace {

// EDIT messages pack coordinates and positions into 16-bit halves.
WORD toShort(Pixels value) {
    return static_cast<WORD>(static_cast<short>(std::clamp<Pixels>(value, -32768, 32767)));
}

// An EDIT's character index, -1 meaning the caret.
std::size_t position(const TextView& view, WPARAM given) {
    const auto index = static_cast<std::ptrdiff_t>(static_cast<INT_PTR>(given));
    if (index < 0) return view.active();
    return std::min(static_cast<std::size_t>(index), view.text().size());
}

// Where a character is drawn, in client pixels, as EM_POSFROMCHAR gives it; -1 past the last one.
LRESULT edgeOf(const TextView& view, Pixels lineHeight, std::size_t position) {
    if (position >= view.text().size()) return -1;
    const std::size_t line = view.lineOf(position);
    const Pixels x = view.xOf(position) - view.scrollX();
    const Pixels y = (static_cast<Pixels>(line) - static_cast<Pixels>(view.firstVisibleLine())) * lineHeight;
    return MAKELRESULT(toShort(x), toShort(y));
}

} // namespace

std::optional<LRESULT> TextBox::editMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    const TextView& view = controller_.view();
    switch (message) {
    case WM_COPY:
        controller_.copy();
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
        return static_cast<LRESULT>(view.text().size());
    case WM_GETTEXT: {
        if (wParam == 0 || !lParam) return 0;
        const std::size_t copied = std::min<std::size_t>(wParam - 1, view.text().size());
        auto* out = reinterpret_cast<char16_t*>(lParam);
        for (std::size_t p = 0; p < copied;) {
            const std::u16string_view piece = view.text().run(p, copied);
            std::memcpy(out + p, piece.data(), piece.size() * sizeof(char16_t));
            p += piece.size();
        }
        out[copied] = u'\0';
        return static_cast<LRESULT>(copied);
    }
    case EM_GETSEL: {
        const auto start = static_cast<DWORD>(view.selectionStart()),
                   end = static_cast<DWORD>(view.selectionEnd());
        if (wParam) *reinterpret_cast<DWORD*>(wParam) = start;
        if (lParam) *reinterpret_cast<DWORD*>(lParam) = end;
        return MAKELRESULT(std::min<DWORD>(start, 0xFFFF), std::min<DWORD>(end, 0xFFFF));
    }
    case EM_SETSEL: {
        const auto start = static_cast<std::ptrdiff_t>(static_cast<int>(wParam));
        const auto end = static_cast<std::ptrdiff_t>(static_cast<int>(lParam));
        const std::size_t size = view.text().size();
        auto clamped = [size](std::ptrdiff_t at) { return at < 0 ? size : std::min(std::size_t(at), size); };
        if (start < 0)
            controller_.select(view.active(), view.active());
        else
            controller_.select(clamped(start), clamped(end));
        return 0;
    }
    case EM_SCROLLCARET:
        controller_.select(view.anchor(), view.active());
        return TRUE;
    case EM_GETLINECOUNT:
        return static_cast<LRESULT>(view.lineCount());
    case EM_GETFIRSTVISIBLELINE:
        return static_cast<LRESULT>(view.firstVisibleLine());
    case EM_LINEINDEX: {
        const auto line = static_cast<INT_PTR>(wParam);
        if (line < 0) return static_cast<LRESULT>(view.lineStart(view.lineOf(view.active())));
        if (static_cast<std::size_t>(line) >= view.lineCount()) return -1;
        return static_cast<LRESULT>(view.lineStart(static_cast<std::size_t>(line)));
    }
    case EM_LINEFROMCHAR:
        return static_cast<LRESULT>(
            view.lineOf(static_cast<INT_PTR>(wParam) < 0 ? view.selectionStart() : position(view, wParam)));
    case EM_LINELENGTH: {
        if (static_cast<INT_PTR>(wParam) >= 0) {
            const std::size_t line = view.lineOf(position(view, wParam));
            return static_cast<LRESULT>(view.lineEnd(line) - view.lineStart(line));
        }
        // What the selection's lines hold outside it.
        const std::size_t first = view.lineOf(view.selectionStart()), last = view.lineOf(view.selectionEnd());
        return static_cast<LRESULT>(view.selectionStart() - view.lineStart(first) + view.lineEnd(last) -
                                    std::min(view.selectionEnd(), view.lineEnd(last)));
    }
    case EM_POSFROMCHAR:
        return edgeOf(view, metrics_.lineHeight, static_cast<std::size_t>(wParam));
    case EM_CHARFROMPOS: {
        const ViewPoint at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        const std::size_t found = view.positionAt(at);
        return MAKELRESULT(static_cast<WORD>(found), static_cast<WORD>(view.lineOf(found)));
    }
    }
    return std::nullopt;
}

} // namespace forms::win32
