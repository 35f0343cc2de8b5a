// A locked, multi-line text box drawn by the runtime's own text view: it keeps the program's text exactly and
// shows it, and it reports every character a key or an input method produces instead of inserting it.
#pragma once

#include "forms/text/TextBoxController.hpp"

#include <QAbstractScrollArea>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>

class QMenu;

namespace forms::qt {

class TextBox final : public QAbstractScrollArea, private TextBoxHost {
    Q_OBJECT

public:
    // Called with each code before the box sees the key.
    using KeyPressed = std::function<void(char16_t code)>;

    TextBox(QWidget* parent, KeyPressed keyPressed);
    ~TextBox() override;

    const text::Text& text() const { return controller_.view().text(); }
    // Leaves the caret at the end, with nothing selected, in view.
    void setText(text::Text text);

    const TextView& view() const { return controller_.view(); }
    // The text as a screen reader reads it: each line break (CR LF, lone CR, lone LF) one LF.
    QString shownText() const;
    qsizetype shownLength() const { return shownLength_; }
    qsizetype shownOffset(std::size_t position) const;
    std::size_t positionOfShown(qsizetype offset) const;
    // In the viewport's coordinates.
    QRect caretRect() const;
    QRect characterRect(std::size_t position) const;
    void select(std::size_t anchor, std::size_t active);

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

    void raiseKeyPresses(const std::u16string& codes);
    void remeasure();
    void scrollBarAction(Bar bar, int action);
    void restartBlink();
    void popUpContextMenu(const QPoint& globalPos);

    // What the controller asks after each change of the view.
    void textChanged() override;
    void invalidate(const ViewRect& area) override;
    void updateBar(Bar bar, const ScrollBarState& state) override;
    void caretMoved(const ViewRect& caret) override;
    void selectionChanged(bool activeMoved) override;
    void setAutoscroll(bool on) override;
    void showContextMenu(ViewPoint at) override;
    void toClipboard(std::u16string_view selected) override;

    KeyPressed keyPressed_;
    std::unique_ptr<Measurer> measurer_;
    TextBoxController controller_;
    qsizetype shownLength_ = 0;
    // What a screen reader is told of an assignment, worked out while the old text is still there.
    qsizetype changedAt_ = 0;
    QString gone_, added_;
    bool syncingBars_ = false;
    bool caretOn_ = true;
    QTimer blink_;
    QTimer autoscroll_;
};

} // namespace forms::qt
