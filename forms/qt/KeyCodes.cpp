// Qt's key events in the program's own terms.
#include "KeyCodes.hpp"

namespace forms::qt {
namespace {

std::u16string unitsOf(const QString& text) {
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()),
                          static_cast<std::size_t>(text.size()));
}

KeyEvent::Name nameOf(int key) {
    using Name = KeyEvent::Name;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return Name::Enter;
    case Qt::Key_Backspace:
        return Name::Backspace;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return Name::Tab;
    case Qt::Key_Escape:
        return Name::Escape;
    case Qt::Key_Delete: // X11 gives it the text "\x7f"
        return Name::Other;
    default:
        return Name::Character;
    }
}

// X11 hands Ctrl's and Alt's keys their control character as text (Ctrl+[ as "\x1b"); the key is the
// character itself (Qt's codes for printable ASCII are their characters, letters in capitals).
std::u16string typed(const QKeyEvent& key) {
    const bool controlled = key.modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    if (controlled && key.key() >= 0x20 && key.key() < 0x7f) return {char16_t(key.key())};
    return unitsOf(key.text());
}

} // namespace

KeyEvent keyEvent(const QKeyEvent& key) {
    const Qt::KeyboardModifiers modifiers = key.modifiers();
    const KeyEvent::Name name = nameOf(key.key());
    return {.name = name,
            .text = name == KeyEvent::Name::Character ? typed(key) : u"",
            .letter = key.key() >= Qt::Key_A && key.key() <= Qt::Key_Z
                          ? char16_t(u'a' + key.key() - Qt::Key_A)
                          : u'\0',
            .shift = modifiers.testFlag(Qt::ShiftModifier),
            .ctrl = modifiers.testFlag(Qt::ControlModifier),
            .alt = modifiers.testFlag(Qt::AltModifier),
            .altGr = modifiers.testFlag(Qt::GroupSwitchModifier),
            .meta = modifiers.testFlag(Qt::MetaModifier),
            .keypad = modifiers.testFlag(Qt::KeypadModifier)};
}

std::u16string commitCodes(const QString& commit) { return unitsOf(commit); }

} // namespace forms::qt
