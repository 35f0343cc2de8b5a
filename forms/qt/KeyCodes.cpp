// Key events to character codes. Windows' keyboard tables are the reference: Ctrl with a letter gives
// 1 to 26 whatever the layout, Ctrl+Enter 10, Ctrl+Backspace 127, and Ctrl+Tab nothing.
#include "KeyCodes.hpp"

namespace forms::qt {
namespace {

std::u16string unitsOf(const QString& text) {
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()),
                          static_cast<std::size_t>(text.size()));
}

bool isControlCharacter(char16_t unit) { return unit < 0x20; }

} // namespace

std::u16string keyCodes(int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    const bool alt = modifiers.testFlag(Qt::AltModifier);
    if (alt && !ctrl) return {};

    // These keys have their codes whatever text the platform attaches (X11 gives none, or "\x7f" for Delete).
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return ctrl ? u"\n" : u"\r";
    case Qt::Key_Backspace:
        return ctrl ? u"\x7f" : u"\b";
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return ctrl ? u"" : u"\t";
    case Qt::Key_Escape:
        return u"\x1b";
    case Qt::Key_Delete:
        return {};
    default:
        break;
    }

    std::u16string units = unitsOf(text);
    if (ctrl && alt) { // AltGr on Windows: only a printable character counts
        std::erase_if(units, isControlCharacter);
        return units;
    }
    if (ctrl) {
        if (key >= Qt::Key_A && key <= Qt::Key_Z) return {static_cast<char16_t>(key - Qt::Key_A + 1)};
        if (key == Qt::Key_Space) return u" ";
        // Ctrl+[ and its kin produce control characters; Ctrl with a digit or F-key produces nothing.
        std::erase_if(units, [](char16_t unit) { return !isControlCharacter(unit); });
        return units;
    }
    return units;
}

std::u16string commitCodes(const QString& commit) { return unitsOf(commit); }

} // namespace forms::qt
