// The text box: exact text kept beside the shown document, key events turned into codes.
#include "TextBox.hpp"

#include "KeyCodes.hpp"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>
#include <utility>

namespace forms::qt {
namespace {

// The document knows one kind of line break. CR LF, a lone CR and a lone LF each show as one, so the
// shown text has one character for each of the program's, except the LF of a CR LF pair.
bool isShown(std::u16string_view text, std::size_t i) {
    return !(text[i] == u'\n' && i > 0 && text[i - 1] == u'\r');
}

QString shownText(std::u16string_view text, std::size_t from) {
    QString shown;
    shown.reserve(static_cast<qsizetype>(text.size() - from));
    for (std::size_t i = from; i < text.size(); ++i)
        if (isShown(text, i)) shown.append(text[i] == u'\r' ? QChar(u'\n') : QChar(text[i]));
    return shown;
}

bool startsWith(const std::u16string& text, const std::u16string& prefix) {
    return prefix.size() <= text.size() && std::equal(prefix.begin(), prefix.end(), text.begin());
}

} // namespace

TextBox::TextBox(QWidget* parent, KeyPressed keyPressed)
    : QPlainTextEdit(parent), keyPressed_(std::move(keyPressed)) {
    setReadOnly(true);
    // setReadOnly takes these away; without them the caret would not move and nothing could be selected.
    setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    // Input methods must reach us, so that their commits become key presses instead of being inserted.
    setAttribute(Qt::WA_InputMethodEnabled, true);
    setUndoRedoEnabled(false);
    setAcceptDrops(false);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void TextBox::setText(std::u16string text) {
    if (startsWith(text, text_)) {
        const std::size_t from = text_.size();
        text_ = std::move(text);
        append(from);
    } else if (startsWith(text_, text)) {
        const std::u16string old = std::exchange(text_, std::move(text));
        truncate(text_.size(), old);
    } else {
        text_ = std::move(text);
        setPlainText(shownText(text_, 0));
    }
    // A caret at the end stays there as the text grows or shrinks at the end; moving it costs more than
    // the key itself, so it is moved only when the user has put it elsewhere.
    QTextCursor caret = textCursor();
    if (!caret.atEnd() || caret.hasSelection()) {
        caret.movePosition(QTextCursor::End);
        setTextCursor(caret);
    }
    ensureCursorVisible();
}

// Appending to the document costs little however long the text is; replacing it all does not.
void TextBox::append(std::size_t from) {
    const QString tail = shownText(text_, from);
    if (tail.isEmpty()) return;
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(tail);
}

void TextBox::truncate(std::size_t removedFrom, const std::u16string& old) {
    int removedShown = 0;
    for (std::size_t i = removedFrom; i < old.size(); ++i)
        removedShown += isShown(old, i) ? 1 : 0;
    if (removedShown == 0) return;
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.setPosition(cursor.position() - removedShown, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

QVariant TextBox::inputMethodQuery(Qt::InputMethodQuery query) const {
    // A read-only box would tell input methods that it takes no input; here it takes it, as key presses.
    if (query == Qt::ImEnabled) return true;
    return QPlainTextEdit::inputMethodQuery(query);
}

bool TextBox::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Copy comes first: the code that the copy key also produces changes the text, and the new text
        // moves the caret to the end, which would leave no selection to copy.
        if (key->matches(QKeySequence::Copy)) copy();
        raise(keyCodes(key->key(), key->modifiers(), key->text()));
        break; // the box then moves the caret or selects as usual
    }
    case QEvent::InputMethod: {
        // Never handed on: a read-only QPlainTextEdit would still insert the commit.
        raise(commitCodes(static_cast<QInputMethodEvent*>(event)->commitString()));
        event->accept();
        return true;
    }
    default:
        break;
    }
    return QPlainTextEdit::event(event);
}

// Tab is a key press like any other here, never a move to the next control.
bool TextBox::focusNextPrevChild(bool) { return false; }

void TextBox::raise(const std::u16string& codes) {
    for (char16_t code : codes)
        if (!keyPressed_(code)) return;
}

} // namespace forms::qt
