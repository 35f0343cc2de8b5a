// The text box's accessible interface: its role, states and text, in the offsets a screen reader counts.
#include "TextBoxAccessible.hpp"

#include "TextBox.hpp"

#include <QAccessibleWidget>

namespace forms::qt {
namespace {

// Presents the text box to screen readers as read-only, selectable text with a caret and at most
// one selection. Offsets coming in and going out are shown offsets, in which a CR LF counts once,
// so they pass through the box's positionOfShown and shownOffset on the way to and from the view.
// Nothing is stored here; answers are read from the widget at each call. Qt obtains the object
// through describe, once installTextBoxAccessibility has registered it.
class TextBoxAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit TextBoxAccessible(TextBox* box) : QAccessibleWidget(box, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        // The cast picks the address of the second base class; a plain this, turned into void*,
        // would point to the wrong part of the object.
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        state.multiLine = true;
        state.selectableText = true;
        state.editable = false;
        return state;
    }

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value) return box()->shownText();
        return QAccessibleWidget::text(kind);
    }

    // The selection and caret.
    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        if (index != 0 || !box()->view().hasSelection()) return;
        *start = int(box()->shownOffset(box()->view().selectionStart()));
        *end = int(box()->shownOffset(box()->view().selectionEnd()));
    }
    int selectionCount() const override { return box()->view().hasSelection() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override {
        // Collapses the selection onto its active end, so the caret stays where it is.
        if (index == 0) box()->select(box()->view().active(), box()->view().active());
    }
    void setSelection(int index, int start, int end) override {
        // The start becomes the anchor and the end the active side, so the caret lands at the end.
        if (index == 0) box()->select(box()->positionOfShown(start), box()->positionOfShown(end));
    }
    int cursorPosition() const override { return int(box()->shownOffset(box()->view().active())); }
    void setCursorPosition(int position) override {
        const std::size_t at = box()->positionOfShown(position);
        box()->select(at, at);
    }

    // The text.
    QString text(int start, int end) const override {
        if (end < 0) end = characterCount();
        // A negative length would make mid return the rest of the text; with an end before the
        // start the answer must be empty.
        return box()->shownText().mid(start, std::max(end - start, 0));
    }
    int characterCount() const override { return int(box()->shownLength()); }
    QRect characterRect(int offset) const override {
        const QRect rect = box()->characterRect(box()->positionOfShown(offset));
        return QRect(box()->viewport()->mapToGlobal(rect.topLeft()), rect.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        const QPoint at = box()->viewport()->mapFromGlobal(point);
        if (!box()->viewport()->rect().contains(at)) return -1;
        return int(box()->shownOffset(box()->view().positionAt({at.x(), at.y()})));
    }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* start, int* end) const override {
        *start = 0;
        *end = std::max(characterCount(), offset);
        // No formatting to report: one run with empty attributes spans the whole text.
        return QString();
    }

private:
    TextBox* box() const { return static_cast<TextBox*>(widget()); }
};

QAccessibleInterface* describe(const QString& className, QObject* object) {
    if (className == QLatin1String(TextBox::staticMetaObject.className()))
        if (auto* box = qobject_cast<TextBox*>(object)) return new TextBoxAccessible(box);
    // Null tells Qt that this factory does not know the class, and it goes on to look elsewhere.
    return nullptr;
}

} // namespace

void installTextBoxAccessibility() {
    // A local static is initialised once, so the factory is registered a single time however many
    // boxes are made.
    [[maybe_unused]] static const bool installed = (QAccessible::installFactory(describe), true);
}

} // namespace forms::qt
