// A locked, multi-line text box: it keeps the program's text exactly and shows it, and it reports every
// character a key or an input method produces instead of inserting it.
#pragma once

#include <QPlainTextEdit>

#include <functional>
#include <string>

namespace forms::qt {

class TextBox final : public QPlainTextEdit {
    Q_OBJECT

public:
    // Called with each code before the box sees the key; returns false once the window is gone.
    using KeyPressed = std::function<bool(char16_t code)>;

    TextBox(QWidget* parent, KeyPressed keyPressed);

    const std::u16string& text() const { return text_; }
    // Leaves the caret at the end, in view.
    void setText(std::u16string text);

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

protected:
    bool event(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void raise(const std::u16string& codes);
    void append(std::size_t from);
    void truncate(std::size_t removedFrom, const std::u16string& old);

    KeyPressed keyPressed_;
    std::u16string text_;
};

} // namespace forms::qt
