// The text box: the text view measured and painted with Qt's fonts, fed with Qt's keys, mouse and bars.
#include "TextBox.hpp"

#include "KeyCodes.hpp"
#include "TextBoxAccessible.hpp"

#include "forms/LineBreaks.hpp"
#include "forms/Utf16.hpp"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyleHints>
#include <QWheelEvent>

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace forms::qt {
namespace {

qsizetype shownUnits(std::u16string_view text, std::size_t from, std::size_t to) {
    qsizetype shown = 0;
    for (std::size_t i = from; i < to; ++i)
        shown += isHiddenLf(text, i) ? 0 : 1;
    return shown;
}

QString shownOf(std::u16string_view text, std::size_t from, std::size_t to) {
    QString shown;
    shown.reserve(static_cast<qsizetype>(to - from));
    for (std::size_t i = from; i < to; ++i)
        if (!isHiddenLf(text, i)) shown.append(text[i] == u'\r' ? QChar(u'\n') : QChar(text[i]));
    return shown;
}

int clampToInt(std::int64_t value) { return static_cast<int>(std::clamp<std::int64_t>(value, 0, INT_MAX)); }

std::optional<Key> viewKey(int key) {
    switch (key) {
    case Qt::Key_Left:
        return Key::Left;
    case Qt::Key_Right:
        return Key::Right;
    case Qt::Key_Up:
        return Key::Up;
    case Qt::Key_Down:
        return Key::Down;
    case Qt::Key_Home:
        return Key::Home;
    case Qt::Key_End:
        return Key::End;
    case Qt::Key_PageUp:
        return Key::PageUp;
    case Qt::Key_PageDown:
        return Key::PageDown;
    default:
        return std::nullopt;
    }
}

Modifiers modifiersOf(Qt::KeyboardModifiers modifiers) {
    return {modifiers.testFlag(Qt::ShiftModifier), modifiers.testFlag(Qt::ControlModifier)};
}

ViewPoint pointOf(const QPointF& point) {
    return {static_cast<Pixels>(std::floor(point.x())), static_cast<Pixels>(std::floor(point.y()))};
}

QRect qrectOf(const ViewRect& rect) {
    return QRect(QPoint(clampToInt(rect.left), clampToInt(rect.top)),
                 QPoint(clampToInt(rect.right) - 1, clampToInt(rect.bottom) - 1));
}

void tell(QAccessibleEvent&& event) { QAccessible::updateAccessibility(&event); }

} // namespace

// Whole pixels a character, no kerning: widths then add up however a line is cut, and painting glyph by
// glyph at those places shows exactly what was measured.
class TextBox::Measurer final : public TextMeasurer {
public:
    void setFont(const QFontMetrics& metrics) {
        metrics_.emplace(metrics);
        bmp_.assign(0x10000, -1);
        astral_.clear();
    }

    Pixels advance(char32_t c) {
        if (c < 0x10000) {
            int& known = bmp_[c];
            if (known < 0) known = std::max(metrics_->horizontalAdvance(QChar(char16_t(c))), 0);
            return known;
        }
        auto [it, added] = astral_.try_emplace(c, 0);
        if (added) {
            const char32_t units[] = {c};
            it->second = std::max(metrics_->horizontalAdvance(QString::fromUcs4(units, 1)), 0);
        }
        return it->second;
    }

    Pixels width(std::u16string_view run, char32_t) override {
        Pixels width = 0;
        for (std::size_t i = 0; i < run.size();) {
            const std::size_t units = unitsAt(run, i);
            width += advance(units == 2 ? QChar::surrogateToUcs4(run[i], run[i + 1]) : run[i]);
            i += units;
        }
        return width;
    }

private:
    std::optional<QFontMetrics> metrics_;
    std::vector<int> bmp_;
    std::unordered_map<char32_t, int> astral_;
};

TextBox::TextBox(QWidget* parent, KeyPressed keyPressed)
    : QAbstractScrollArea(parent), keyPressed_(std::move(keyPressed)),
      measurer_(std::make_unique<Measurer>()), view_(*measurer_) {
    installTextBoxAccessibility();
    // Input methods must reach us, so that their commits become key presses instead of being inserted.
    setAttribute(Qt::WA_InputMethodEnabled, true);
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);

    const std::pair<QScrollBar*, Bar> bars[] = {{verticalScrollBar(), Bar::Vertical},
                                                {horizontalScrollBar(), Bar::Horizontal}};
    for (auto [scrollBar, bar] : bars) {
        connect(scrollBar, &QAbstractSlider::actionTriggered, this,
                [this, bar](int action) { scrollBarAction(bar, action); });
        connect(scrollBar, &QAbstractSlider::sliderReleased, this, [this, bar] {
            view_.scroll(bar, ScrollAction::EndTrack);
            sync();
        });
    }

    blink_.setTimerType(Qt::PreciseTimer);
    connect(&blink_, &QTimer::timeout, this, [this] {
        caretOn_ = !caretOn_;
        viewport()->update(caretRect());
    });
    autoscroll_.setInterval(50);
    connect(&autoscroll_, &QTimer::timeout, this, [this] {
        view_.autoscrollTick();
        if (!view_.wantsAutoscroll()) autoscroll_.stop();
        sync();
    });
    remeasure();
}

TextBox::~TextBox() = default;

void TextBox::setText(std::u16string text) {
    const std::u16string& old = view_.text();
    const bool reading = QAccessible::isActive();
    const TextChange change = textChange(old, text);
    if (change == TextChange::Grown) {
        const qsizetype at = shownLength_;
        const qsizetype added = shownUnits(text, old.size(), text.size());
        const QString inserted = reading && added > 0 ? shownOf(text, old.size(), text.size()) : QString();
        view_.assign(std::move(text), change);
        shownLength_ += added;
        if (!inserted.isEmpty()) tell(QAccessibleTextInsertEvent(this, int(at), inserted));
    } else if (change == TextChange::Cut) {
        const qsizetype removed = shownUnits(old, text.size(), old.size());
        shownLength_ -= removed;
        const QString gone = reading && removed > 0 ? shownOf(old, text.size(), old.size()) : QString();
        view_.assign(std::move(text), change);
        if (!gone.isEmpty()) tell(QAccessibleTextRemoveEvent(this, int(shownLength_), gone));
    } else {
        const QString gone = reading ? shownText() : QString();
        view_.assign(std::move(text), change);
        shownLength_ = shownUnits(view_.text(), 0, view_.text().size());
        if (reading && !gone.isEmpty()) tell(QAccessibleTextRemoveEvent(this, 0, gone));
        if (reading && shownLength_ > 0) tell(QAccessibleTextInsertEvent(this, 0, shownText()));
    }
    // The caret shows steadily while the text changes under it, as it does while the user types.
    if (hasFocus()) restartBlink();
    sync();
}

QString TextBox::shownText() const { return shownOf(view_.text(), 0, view_.text().size()); }

qsizetype TextBox::shownOffset(std::size_t position) const {
    const std::u16string& text = view_.text();
    // A caret at the end, where it nearly always is, costs nothing to place.
    if (position >= text.size()) return shownLength_;
    return shownUnits(text, 0, position);
}

std::size_t TextBox::positionOfShown(qsizetype offset) const {
    const std::u16string& text = view_.text();
    if (offset >= shownLength_) return text.size();
    std::size_t i = 0;
    for (qsizetype shown = 0; i < text.size(); ++i) {
        if (isHiddenLf(text, i)) continue;
        if (shown == offset) break;
        ++shown;
    }
    return i;
}

QRect TextBox::caretRect() const { return qrectOf(view_.caretRect()); }

QRect TextBox::characterRect(std::size_t position) const {
    const std::size_t line = view_.lineOf(position);
    const Pixels top = (Pixels(line) - Pixels(view_.firstVisibleLine())) * fontMetrics().lineSpacing();
    const Pixels left = view_.xOf(position) - view_.scrollX();
    const std::size_t end = std::min(position + unitsAt(view_.text(), position), view_.lineEnd(line));
    const Pixels right = std::max(view_.xOf(end) - view_.scrollX(), left + 1);
    return QRect(QPoint(int(left), int(top)),
                 QPoint(int(right) - 1, int(top) + fontMetrics().lineSpacing() - 1));
}

void TextBox::select(std::size_t anchor, std::size_t active) {
    view_.select(anchor, active);
    sync();
}

void TextBox::copy() {
    if (view_.hasSelection()) QGuiApplication::clipboard()->setText(selectedForOthers());
}

// The selection as other programs take it: with Linux's line breaks, LF.
QString TextBox::selectedForOthers() const {
    const std::u16string written = withLineBreaks(view_.selectedText(), u"\n");
    return QString(reinterpret_cast<const QChar*>(written.data()), qsizetype(written.size()));
}

void TextBox::selectAll() {
    view_.selectAll();
    sync();
}

std::unique_ptr<QMenu> TextBox::createContextMenu() {
    auto menu = std::make_unique<QMenu>(this);
    const auto add = [&menu](const QString& caption, const char* name, bool enabled) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QLatin1String(name));
        action->setEnabled(enabled);
        return action;
    };
    // A locked box shows what editing would be, and offers none of it.
    add(tr("&Undo"), "edit-undo", false);
    add(tr("&Redo"), "edit-redo", false);
    menu->addSeparator();
    add(tr("Cu&t"), "edit-cut", false);
    connect(add(tr("&Copy"), "edit-copy", view_.hasSelection()), &QAction::triggered, this, &TextBox::copy);
    add(tr("&Paste"), "edit-paste", false);
    add(tr("Delete"), "edit-delete", false);
    menu->addSeparator();
    connect(add(tr("Select All"), "select-all", !view_.text().empty()), &QAction::triggered, this,
            &TextBox::selectAll);
    return menu;
}

void TextBox::showContextMenu(const QPoint& globalPos) {
    std::unique_ptr<QMenu> menu = createContextMenu();
    QPointer<TextBox> alive(this);
    menu->exec(globalPos);
    if (!alive) (void)menu.release(); // the menu went with its parent
}

QVariant TextBox::inputMethodQuery(Qt::InputMethodQuery query) const {
    switch (query) {
    case Qt::ImEnabled: // it takes input, as key presses
        return true;
    case Qt::ImCursorRectangle:
        return QRectF(
            caretRect().translated(viewport()->pos())); // in the box's coordinates, not the viewport's
    case Qt::ImHints:
        return int(Qt::ImhMultiLine | Qt::ImhNoPredictiveText);
    case Qt::ImFont:
        return font();
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

bool TextBox::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Copy comes first: the code that the copy key also produces changes the text, and the new text
        // moves the caret to the end, which would leave no selection to copy.
        if (key->matches(QKeySequence::Copy)) copy();
        QPointer<TextBox> alive(this);
        raise(keyPressCodes(keyEvent(*key)));
        if (!alive) return true;
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return true; // Tab and Shift+Tab too: they are key presses here, never a move to the next control
    }
    case QEvent::ShortcutOverride: {
        // The box's own keys come to it before any shortcut of the window's.
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::SelectAll) ||
            (viewKey(key->key()) && !key->modifiers().testFlag(Qt::AltModifier)))
            key->accept();
        return QAbstractScrollArea::event(event);
    }
    case QEvent::InputMethod:
        raise(commitCodes(static_cast<QInputMethodEvent*>(event)->commitString()));
        event->accept();
        return true;
    case QEvent::ScreenChangeInternal: // another screen may have another DPI, and the font other metrics
        remeasure();
        break;
    default:
        break;
    }
    return QAbstractScrollArea::event(event);
}

bool TextBox::viewportEvent(QEvent* event) {
    // The bars' own wheel goes to them; the viewport's is the view's, so that Shift scrolls across.
    if (event->type() == QEvent::Wheel) {
        wheelEvent(static_cast<QWheelEvent*>(event));
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void TextBox::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    painter.setFont(font());
    const QPalette& colours = palette();
    const QFontMetrics metrics(font(), viewport());
    const int ascent = metrics.ascent();
    const int lineHeight = metrics.lineSpacing();
    const QRect area = event->rect();
    const std::u16string& text = view_.text();
    for (const PaintLine& line :
         view_.paintLines({area.left(), area.top(), area.right() + 1, area.bottom() + 1})) {
        if (line.selectedStart < line.selectedEnd)
            painter.fillRect(QRect(QPoint(int(line.selectedLeft), int(line.top)),
                                   QPoint(int(line.selectedRight) - 1, int(line.top) + lineHeight - 1)),
                             colours.color(QPalette::Highlight));
        Pixels x = line.left;
        const QColor normal = colours.color(QPalette::Text),
                     selected = colours.color(QPalette::HighlightedText);
        painter.setPen(normal);
        bool inSelection = false;
        for (std::size_t i = line.start; i < line.end;) {
            const std::size_t units = unitsAt(text, i);
            const bool wanted = i >= line.selectedStart && i < line.selectedEnd;
            if (wanted != inSelection) {
                painter.setPen(wanted ? selected : normal);
                inSelection = wanted;
            }
            const char32_t c = units == 2 ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i];
            if (c > u' ')
                painter.drawText(QPoint(int(x), int(line.top) + ascent),
                                 QString(reinterpret_cast<const QChar*>(text.data() + i), qsizetype(units)));
            x += measurer_->advance(c);
            i += units;
        }
    }
    if (hasFocus() && caretOn_) painter.fillRect(caretRect(), colours.color(QPalette::Text));
}

void TextBox::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    view_.setViewport(viewport()->width(), viewport()->height());
    sync();
}

void TextBox::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) remeasure();
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ActivationChange)
        viewport()->update();
}

void TextBox::keyPressEvent(QKeyEvent* event) {
    const Modifiers modifiers = modifiersOf(event->modifiers());
    if (event->modifiers().testFlag(Qt::AltModifier)) return event->ignore();
    if (const std::optional<Key> key = viewKey(event->key())) {
        view_.key(*key, modifiers);
        restartBlink();
        sync();
    } else if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
    } else if (event->key() == Qt::Key_Insert && event->modifiers() == Qt::ControlModifier) {
        copy();
    } else if (event->key() == Qt::Key_Menu ||
               (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier)) {
        showContextMenu(viewport()->mapToGlobal(caretRect().bottomLeft()));
    }
    event->accept();
}

void TextBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return event->ignore();
    view_.mouseDown(pointOf(event->position()), modifiersOf(event->modifiers()));
    restartBlink();
    sync();
}

void TextBox::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return event->ignore();
    view_.mouseDown(pointOf(event->position()), modifiersOf(event->modifiers()), true);
    restartBlink();
    sync();
}

void TextBox::mouseMoveEvent(QMouseEvent* event) {
    if (!event->buttons().testFlag(Qt::LeftButton)) return;
    view_.mouseMove(pointOf(event->position()));
    if (view_.wantsAutoscroll() && !autoscroll_.isActive()) autoscroll_.start();
    sync();
}

void TextBox::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return event->ignore();
    view_.mouseUp();
    autoscroll_.stop();
    sync();
}

void TextBox::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta();
    // Qt counts a sideways notch to the left as positive; the view counts to the right.
    view_.wheel(delta.y(), -delta.x(), modifiersOf(event->modifiers()));
    sync();
    event->accept();
}

void TextBox::contextMenuEvent(QContextMenuEvent* event) {
    showContextMenu(event->reason() == QContextMenuEvent::Mouse
                        ? event->globalPos()
                        : viewport()->mapToGlobal(caretRect().bottomLeft()));
}

void TextBox::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    restartBlink();
}

void TextBox::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    blink_.stop();
    viewport()->update(caretRect());
}

// The bars' values follow the view, never the other way round.
void TextBox::scrollContentsBy(int, int) {}

// Tab is a key press like any other here, never a move to the next control.
bool TextBox::focusNextPrevChild(bool) { return false; }

void TextBox::raise(const std::u16string& codes) {
    for (char16_t code : codes)
        if (!keyPressed_(code)) return;
}

void TextBox::remeasure() {
    const QFontMetrics metrics(font(), viewport());
    measurer_->setFont(metrics);
    TextMetrics textMetrics;
    textMetrics.lineHeight = std::max(metrics.lineSpacing(), 1);
    textMetrics.averageCharWidth = std::max(metrics.averageCharWidth(), 1);
    textMetrics.caretWidth = 1;
    textMetrics.wheelLines = QApplication::wheelScrollLines();
    view_.setMetrics(textMetrics);
    view_.remeasure();
    sync();
}

void TextBox::sync() {
    const ViewRect dirty = view_.takeDirty();
    if (!dirty.empty()) viewport()->update(qrectOf(dirty));
    syncBar(verticalScrollBar(), view_.verticalBar());
    syncBar(horizontalScrollBar(), view_.horizontalBar());
    if (view_.anchor() == shownAnchor_ && view_.active() == shownActive_) return;
    const bool moved = view_.active() != shownActive_;
    shownAnchor_ = view_.anchor();
    shownActive_ = view_.active();
    // As Qt's own text boxes do on X11: what is selected can be pasted with the middle button elsewhere.
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (view_.hasSelection() && clipboard->supportsSelection()) {
        clipboard->setText(selectedForOthers(), QClipboard::Selection);
    }
    if (!QAccessible::isActive()) return;
    if (moved) tell(QAccessibleTextCursorEvent(this, int(shownOffset(view_.active()))));
    tell(QAccessibleTextSelectionEvent(this, int(shownOffset(view_.selectionStart())),
                                       int(shownOffset(view_.selectionEnd()))));
}

void TextBox::syncBar(QScrollBar* bar, const ScrollBarState& state) {
    syncingBars_ = true;
    bar->setRange(0, clampToInt(state.maximum()));
    bar->setPageStep(clampToInt(state.page));
    bar->setSingleStep(1);
    if (!bar->isSliderDown()) bar->setValue(clampToInt(state.position));
    syncingBars_ = false;
}

void TextBox::scrollBarAction(Bar bar, int action) {
    QScrollBar* scrollBar = bar == Bar::Vertical ? verticalScrollBar() : horizontalScrollBar();
    ScrollAction scroll;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
        scroll = ScrollAction::LineForward;
        break;
    case QAbstractSlider::SliderSingleStepSub:
        scroll = ScrollAction::LineBack;
        break;
    case QAbstractSlider::SliderPageStepAdd:
        scroll = ScrollAction::PageForward;
        break;
    case QAbstractSlider::SliderPageStepSub:
        scroll = ScrollAction::PageBack;
        break;
    case QAbstractSlider::SliderToMinimum:
        scroll = ScrollAction::ToStart;
        break;
    case QAbstractSlider::SliderToMaximum:
        scroll = ScrollAction::ToEnd;
        break;
    case QAbstractSlider::SliderMove:
        scroll = ScrollAction::Track;
        break;
    default:
        return;
    }
    if (syncingBars_) return;
    view_.scroll(bar, scroll, scrollBar->sliderPosition());
    // A move with no thumb held (the wheel over a bar) is a whole drag at once: the range may move again.
    if (scroll == ScrollAction::Track && !scrollBar->isSliderDown())
        view_.scroll(bar, ScrollAction::EndTrack);
    const ScrollBarState state = bar == Bar::Vertical ? view_.verticalBar() : view_.horizontalBar();
    // The slider is about to take the position it computed itself; the view's is the one to take.
    if (!scrollBar->isSliderDown()) scrollBar->setSliderPosition(clampToInt(state.position));
    const ViewRect dirty = view_.takeDirty();
    if (!dirty.empty()) viewport()->update(qrectOf(dirty));
}

void TextBox::restartBlink() {
    caretOn_ = true;
    viewport()->update(caretRect());
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    // A flash time of zero or less means a caret that does not blink.
    if (hasFocus() && flash > 0)
        blink_.start(flash / 2);
    else
        blink_.stop();
}

} // namespace forms::qt
