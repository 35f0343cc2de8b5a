// A locked, multi-line text box drawn by GromfPad's own text view: it keeps the program's text exactly and
// shows it, and it reports every character a key or an input method produces instead of inserting it.
#pragma once

#include "forms/TextView.hpp"

#include <QAbstractScrollArea>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>

class QMenu;

namespace forms::qt {

class TextBox final : public QAbstractScrollArea {
    Q_OBJECT

public:
    // Called with each code before the box sees the key; returns false once the window is gone.
    using KeyPressed = std::function<bool(char16_t code)>;

    TextBox(QWidget* parent, KeyPressed keyPressed);
    ~TextBox() override;

    const std::u16string& text() const { return view_.text(); }
    // Leaves the caret at the end, with nothing selected, in view.
    void setText(std::u16string text);

    const TextView& view() const { return view_; }
    // The text as a screen reader reads it: each line break (CR LF, lone CR, lone LF) one LF.
    QString shownText() const;
    qsizetype shownLength() const { return shownLength_; }
    qsizetype shownOffset(std::size_t position) const;
    std::size_t positionOfShown(qsizetype offset) const;
    // In the viewport's coordinates.
    QRect caretRect() const;
    QRect characterRect(std::size_t position) const;
    void select(std::size_t anchor, std::size_t active);

    QString selectedForOthers() const;
    void copy();
    void selectAll();
    // The menu the right button and the Menu key open: copying and selecting; editing is shown disabled.
    std::unique_ptr<QMenu> createContextMenu();

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool focusNextPrevChild(bool next) override;

private:
    class Measurer;

    void raise(const std::u16string& codes);
    void remeasure();
    // After every call into the view: repaints what changed, moves the bars, tells screen readers and the
    // primary selection.
    void sync();
    void syncBar(QScrollBar* bar, const ScrollBarState& state);
    void scrollBarAction(Bar bar, int action);
    void restartBlink();
    void showContextMenu(const QPoint& globalPos);

    KeyPressed keyPressed_;
    std::unique_ptr<Measurer> measurer_;
    TextView view_;
    qsizetype shownLength_ = 0;
    std::size_t shownAnchor_ = 0, shownActive_ = 0; // the selection last synced
    bool syncingBars_ = false;
    bool caretOn_ = true;
    QTimer blink_;
    QTimer autoscroll_;
};

} // namespace forms::qt
