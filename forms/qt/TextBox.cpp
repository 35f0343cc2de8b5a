// The text box: the text view measured and painted with Qt's fonts, its controller fed with Qt's keys,
// mouse and bars.
#include "TextBox.hpp"

#include "KeyCodes.hpp"
#include "TextBoxAccessible.hpp"

#include "forms/core/Conventions.hpp"
#include "forms/core/Utf16.hpp"
#include "forms/text/LineBreaks.hpp"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QRawFont>
#include <QScrollBar>
#include <QStyleHints>
#include <QWheelEvent>

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace forms::qt {
namespace {

template <class Units> qsizetype shownUnits(const Units& text, std::size_t from, std::size_t to) {
    qsizetype shown = 0;
    for (std::size_t i = from; i < to; ++i)
        shown += isHiddenLf(text, i) ? 0 : 1;
    return shown;
}

template <class Units> QString shownOf(const Units& text, std::size_t from, std::size_t to) {
    QString shown;
    shown.reserve(static_cast<qsizetype>(to - from));
    for (std::size_t i = from; i < to; ++i)
        if (!isHiddenLf(text, i)) shown.append(text[i] == u'\r' ? QChar(u'\n') : QChar(text[i]));
    return shown;
}

// Text as other programs take it: with Linux's line breaks.
QString forOthers(std::u16string_view text) {
    const std::u16string written = withLineBreaks(text, linuxConventions.clipboardLineBreak);
    return QString(reinterpret_cast<const QChar*>(written.data()), qsizetype(written.size()));
}

// Negative values become 0 and those past INT_MAX become INT_MAX, as the view counts in 64 bits
// and Qt's widgets in int.
int clampToInt(std::int64_t value) { return static_cast<int>(std::clamp<std::int64_t>(value, 0, INT_MAX)); }

// A key missing from this table is still raised as codes, but does not reach the controller as a
// BoxKey.
constexpr std::pair<int, BoxKey> boxKeys[] = {
    {Qt::Key_Left, BoxKey::Left},     {Qt::Key_Right, BoxKey::Right},       {Qt::Key_Up, BoxKey::Up},
    {Qt::Key_Down, BoxKey::Down},     {Qt::Key_Home, BoxKey::Home},         {Qt::Key_End, BoxKey::End},
    {Qt::Key_PageUp, BoxKey::PageUp}, {Qt::Key_PageDown, BoxKey::PageDown}, {Qt::Key_Insert, BoxKey::Insert},
    {Qt::Key_F10, BoxKey::F10},       {Qt::Key_Menu, BoxKey::Menu},
};

constexpr std::pair<int, ScrollAction> scrollActions[] = {
    {QAbstractSlider::SliderSingleStepAdd, ScrollAction::LineForward},
    {QAbstractSlider::SliderSingleStepSub, ScrollAction::LineBack},
    {QAbstractSlider::SliderPageStepAdd, ScrollAction::PageForward},
    {QAbstractSlider::SliderPageStepSub, ScrollAction::PageBack},
    {QAbstractSlider::SliderToMinimum, ScrollAction::ToStart},
    {QAbstractSlider::SliderToMaximum, ScrollAction::ToEnd},
    {QAbstractSlider::SliderMove, ScrollAction::Track},
};

// Captions as Qt's own text boxes write them, and the names tests and tools find the items by.
struct MenuCaption {
    const char* caption;
    const char* name;
};
// createContextMenu indexes this by MenuItem, so the entries must keep the enum's order; the
// assertion below checks only their number. The captions are merely marked here and are translated
// when a menu is built.
constexpr MenuCaption menuCaptions[] = {
    {QT_TRANSLATE_NOOP("forms::qt::TextBox", "&Undo"), "edit-undo"},
    {QT_TRANSLATE_NOOP("forms::qt::TextBox", "&Redo"), "edit-redo"},
    {QT_TRANSLATE_NOOP("forms::qt::TextBox", "Cu&t"), "edit-cut"},
    {QT_TRANSLATE_NOOP("forms::qt::TextBox", "&Copy"), "edit-copy"},
    {QT_TRANSLATE_NOOP("forms::qt::TextBox", "&Paste"), "edit-paste"},
    {QT_TRANSLATE_NOOP("forms::qt::TextBox", "Delete"), "edit-delete"},
    {QT_TRANSLATE_NOOP("forms::qt::TextBox", "Select All"), "select-all"},
};
static_assert(std::size(menuCaptions) == std::size_t(MenuItem::Separator), "a caption for every item");

Modifiers modifiersOf(Qt::KeyboardModifiers modifiers) {
    return {modifiers.testFlag(Qt::ShiftModifier), modifiers.testFlag(Qt::ControlModifier),
            modifiers.testFlag(Qt::AltModifier)};
}

// Rounds down rather than towards zero, so a point at -0.5, just outside the viewport, becomes -1
// and not 0.
ViewPoint pointOf(const QPointF& point) {
    return {static_cast<Pixels>(std::floor(point.x())), static_cast<Pixels>(std::floor(point.y()))};
}

// A ViewRect's right and bottom lie one past its last pixel, while a QRect built from two points
// includes both, hence the -1: left 10 and right 11 give a width of 1. An area wholly above the
// viewport, say top -20 and bottom -5, becomes 0 to -1, which is an empty rectangle.
QRect qrectOf(const ViewRect& rect) {
    return QRect(QPoint(clampToInt(rect.left), clampToInt(rect.top)),
                 QPoint(clampToInt(rect.right) - 1, clampToInt(rect.bottom) - 1));
}

void tell(QAccessibleEvent&& event) { QAccessible::updateAccessibility(&event); }

} // namespace

// Whole pixels a character, no kerning: painting glyph by glyph at those places shows exactly what was
// measured.
class TextBox::Measurer final : public CharacterMeasurer {
public:
    void setFont(const QFont& font, const QFontMetrics& metrics) {
        metrics_.emplace(metrics);
        forgetAdvances();
        rawFont_ = QRawFont::fromFont(font);
        glyphs_.assign(0x10000, unknownGlyph);
    }

    const QRawFont& rawFont() const { return rawFont_; }
    // The font's own glyph for a character of the BMP, or 0 where it has none and Qt would take another
    // font's: those are drawn as text.
    quint32 glyph(char16_t c) {
        quint32& known = glyphs_[c];
        if (known == unknownGlyph) {
            const QList<quint32> found = rawFont_.glyphIndexesForString(QString(QChar(c)));
            known = found.size() == 1 ? found.front() : 0;
        }
        return known;
    }

private:
    static constexpr quint32 unknownGlyph = ~quint32(0);

    Pixels measureAdvance(char32_t c) override {
        // A QChar holds one 16-bit unit, so a character from 0x10000 up has to be measured as a
        // string with its surrogate pair.
        if (c < 0x10000) return metrics_->horizontalAdvance(QChar(char16_t(c)));
        const char32_t units[] = {c};
        return metrics_->horizontalAdvance(QString::fromUcs4(units, 1));
    }

    std::optional<QFontMetrics> metrics_;
    QRawFont rawFont_;
    std::vector<quint32> glyphs_;
};

// The controller keeps company with the box and the measurer for life, and members are initialised
// in the order of their declaration, so measurer_ has to stay declared before controller_.
TextBox::TextBox(QWidget* parent, KeyPressed keyPressed)
    : QAbstractScrollArea(parent), keyPressed_(std::move(keyPressed)),
      measurer_(std::make_unique<Measurer>()), controller_(*this, *measurer_) {
    installTextBoxAccessibility();
    // Input methods must reach us, so that their commits become key presses instead of being inserted.
    setAttribute(Qt::WA_InputMethodEnabled, true);
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(false);
    // Bars that never hide keep the viewport's size from changing with the length of the text.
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
        connect(scrollBar, &QAbstractSlider::sliderReleased, this,
                [this, bar] { controller_.scroll(bar, ScrollAction::EndTrack); });
    }

    // Only restartBlink starts this timer; each timeout flips the caret and repaints just its
    // rectangle.
    blink_.setTimerType(Qt::PreciseTimer);
    connect(&blink_, &QTimer::timeout, this, [this] {
        caretOn_ = !caretOn_;
        viewport()->update(caretRect());
    });
    // Twenty ticks a second, running only between setAutoscroll(true) and setAutoscroll(false).
    autoscroll_.setInterval(50);
    connect(&autoscroll_, &QTimer::timeout, this, [this] { controller_.autoscrollTick(); });
    // Gives the measurer its first font and the controller its first line height and widths.
    remeasure();
}

TextBox::~TextBox() = default;

void TextBox::setText(text::Text text) {
    const text::Text& old = view().text();
    const TextChange change = textChange(old, text);
    // The units both texts begin with, which the view keeps: the old text when it grew, the new one when it
    // was cut, none when it was replaced.
    const std::size_t kept = change == TextChange::Grown ? old.size()
                             : change == TextChange::Cut ? text.size()
                                                         : 0;
    changedAt_ = change == TextChange::Grown ? shownLength_
                 : change == TextChange::Cut ? shownLength_ - shownUnits(old, kept, old.size())
                                             : 0;
    shownLength_ = changedAt_ + shownUnits(text, kept, text.size());
    if (QAccessible::isActive()) {
        gone_ = shownOf(old, kept, old.size());
        added_ = shownOf(text, kept, text.size());
    }
    controller_.assign(std::move(text), change);
}

// The removal is told before the insertion, both at the same offset, so a replaced text reads as
// the old one going and the new one coming. Emptying each string as it is sent keeps a later call
// from repeating it.
void TextBox::textChanged() {
    if (!gone_.isEmpty()) tell(QAccessibleTextRemoveEvent(this, int(changedAt_), std::exchange(gone_, {})));
    if (!added_.isEmpty()) tell(QAccessibleTextInsertEvent(this, int(changedAt_), std::exchange(added_, {})));
}

QString TextBox::shownText() const { return shownOf(view().text(), 0, view().text().size()); }

qsizetype TextBox::shownOffset(std::size_t position) const {
    const text::Text& text = view().text();
    // A caret at the end, where it nearly always is, costs nothing to place.
    if (position >= text.size()) return shownLength_;
    return shownUnits(text, 0, position);
}

std::size_t TextBox::positionOfShown(qsizetype offset) const {
    const text::Text& text = view().text();
    if (offset >= shownLength_) return text.size();
    std::size_t i = 0;
    for (qsizetype shown = 0; i < text.size(); ++i) {
        if (isHiddenLf(text, i)) continue;
        if (shown == offset) break;
        ++shown;
    }
    return i;
}

QRect TextBox::caretRect() const { return qrectOf(view().caretRect()); }

QRect TextBox::characterRect(std::size_t position) const {
    const std::size_t line = view().lineOf(position);
    const Pixels top = (Pixels(line) - Pixels(view().firstVisibleLine())) * fontMetrics().lineSpacing();
    const Pixels left = view().xOf(position) - view().scrollX();
    // Stopping at the line's end keeps a line break from being measured into the next line; the
    // break, like the end of the text, then gets the minimum width of one pixel.
    const std::size_t end = std::min(position + unitsAt(view().text(), position), view().lineEnd(line));
    const Pixels right = std::max(view().xOf(end) - view().scrollX(), left + 1);
    return QRect(QPoint(int(left), int(top)),
                 QPoint(int(right) - 1, int(top) + fontMetrics().lineSpacing() - 1));
}

void TextBox::select(std::size_t anchor, std::size_t active) { controller_.select(anchor, active); }

void TextBox::copy() { controller_.copy(); }

void TextBox::selectAll() { controller_.selectAll(); }

std::unique_ptr<QMenu> TextBox::createContextMenu() {
    auto menu = std::make_unique<QMenu>(this);
    for (const MenuEntry entry : controller_.contextMenu()) {
        if (entry.item == MenuItem::Separator) {
            menu->addSeparator();
            continue;
        }
        const MenuCaption& caption = menuCaptions[std::size_t(entry.item)];
        QAction* action = menu->addAction(tr(caption.caption));
        action->setObjectName(QLatin1String(caption.name));
        action->setEnabled(entry.enabled);
        // The item is captured by value, since the loop's entry is gone by the time the action is
        // triggered.
        connect(action, &QAction::triggered, this, [this, item = entry.item] { controller_.choose(item); });
    }
    return menu;
}

void TextBox::popUpContextMenu(const QPoint& globalPos) { createContextMenu()->exec(globalPos); }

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
        const KeyEvent pressed = keyEvent(*key);
        const std::u16string codes = keyPressCodes(pressed);
        if (copiesFirst(codes)) copy();
        raiseKeyPresses(codes);
        if (selectsAllAfter(pressed, codes, linuxConventions)) selectAll();
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return true; // Tab and Shift+Tab too: they are key presses here, never a move to the next control
    }
    case QEvent::ShortcutOverride: {
        // The box's own keys come to it before any shortcut of the window's.
        auto* key = static_cast<QKeyEvent*>(event);
        const std::optional<BoxKey> boxKey = fromNative(boxKeys, key->key());
        if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::SelectAll) ||
            (boxKey && controller_.takes(*boxKey, modifiersOf(key->modifiers()))))
            key->accept();
        return QAbstractScrollArea::event(event);
    }
    case QEvent::InputMethod:
        raiseKeyPresses(commitCodes(static_cast<QInputMethodEvent*>(event)->commitString()));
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
    const text::Text& text = view().text();
    // The glyphs gathered since the last flush, drawn as one run of the font's own glyphs at the places the
    // view measured: what drawing each character as text would show, without laying each out again.
    std::vector<quint32> glyphs;
    std::vector<QPointF> positions;
    const auto flush = [&] {
        if (glyphs.empty()) return;
        QGlyphRun run;
        run.setRawFont(measurer_->rawFont());
        run.setRawData(glyphs.data(), positions.data(), int(glyphs.size()));
        painter.drawGlyphRun(QPointF(0, 0), run);
        glyphs.clear();
        positions.clear();
    };
    for (const PaintLine& line :
         view().paintLines({area.left(), area.top(), area.right() + 1, area.bottom() + 1})) {
        if (line.selectedStart < line.selectedEnd)
            painter.fillRect(QRect(QPoint(int(line.selectedLeft), int(line.top)),
                                   QPoint(int(line.selectedRight) - 1, int(line.top) + lineHeight - 1)),
                             colours.color(QPalette::Highlight));
        Pixels x = line.left;
        const QColor normal = colours.color(QPalette::Text),
                     selected = colours.color(QPalette::HighlightedText);
        painter.setPen(normal);
        bool inSelection = false;
        const int baseline = int(line.top) + ascent;
        for (std::size_t i = line.start; i < line.end;) {
            const std::size_t units = unitsAt(text, i);
            const bool wanted = i >= line.selectedStart && i < line.selectedEnd;
            if (wanted != inSelection) {
                flush();
                painter.setPen(wanted ? selected : normal);
                inSelection = wanted;
            }
            const char32_t c = units == 2 ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i];
            const quint32 glyph = units == 1 && c > u' ' ? measurer_->glyph(text[i]) : 0;
            if (glyph != 0) {
                glyphs.push_back(glyph);
                positions.push_back(QPointF(qreal(x), qreal(baseline)));
            } else if (c > u' ') {
                flush();
                const char16_t pair[2] = {text[i], units == 2 ? text[i + 1] : u'\0'};
                painter.drawText(QPoint(int(x), baseline),
                                 QString(reinterpret_cast<const QChar*>(pair), qsizetype(units)));
            }
            x += measurer_->advance(c);
            i += units;
        }
        flush();
    }
    if (hasFocus() && caretOn_) painter.fillRect(caretRect(), colours.color(QPalette::Text));
}

void TextBox::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The viewport's own size, without the frame and bars, which the base class has laid out by
    // now.
    controller_.setViewport(viewport()->width(), viewport()->height());
}

void TextBox::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) remeasure();
    // Qt keeps separate colours for active and inactive windows, so the selection may look
    // different once the window gains or loses activation.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ActivationChange)
        viewport()->update();
}

void TextBox::keyPressEvent(QKeyEvent* event) {
    if (event->modifiers().testFlag(Qt::AltModifier)) return event->ignore(); // the menu bar's
    // A key of the box's that the controller leaves (F10 alone) goes on to the window.
    const std::optional<BoxKey> key = fromNative(boxKeys, event->key());
    event->setAccepted(!key || controller_.key(*key, modifiersOf(event->modifiers())));
}

void TextBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return event->ignore();
    controller_.mouseDown(pointOf(event->position()), modifiersOf(event->modifiers()), false);
}

void TextBox::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return event->ignore();
    // Qt sends this in place of the second press, so the controller learns of that press only from
    // here.
    controller_.mouseDown(pointOf(event->position()), modifiersOf(event->modifiers()), true);
}

void TextBox::mouseMoveEvent(QMouseEvent* event) {
    // For a move Qt sets button() to NoButton; the buttons held down are in buttons().
    if (event->buttons().testFlag(Qt::LeftButton)) controller_.mouseMove(pointOf(event->position()));
}

void TextBox::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return event->ignore();
    controller_.mouseUp();
}

void TextBox::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta();
    // Qt counts a sideways notch to the left as positive; the view counts to the right.
    controller_.wheel(delta.y(), -delta.x(), modifiersOf(event->modifiers()));
    event->accept();
}

void TextBox::contextMenuEvent(QContextMenuEvent* event) {
    if (event->reason() == QContextMenuEvent::Mouse)
        popUpContextMenu(event->globalPos());
    else
        controller_.openContextMenu();
}

void TextBox::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    restartBlink();
}

void TextBox::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    // paintEvent draws the caret only with the focus, so repainting its rectangle once wipes it
    // away.
    blink_.stop();
    viewport()->update(caretRect());
}

// The bars' values follow the view, never the other way round.
void TextBox::scrollContentsBy(int, int) {}

// Tab is a key press like any other here, never a move to the next control.
bool TextBox::focusNextPrevChild(bool) { return false; }

void TextBox::raiseKeyPresses(const std::u16string& codes) {
    for (char16_t code : codes)
        keyPressed_(code);
}

void TextBox::remeasure() {
    const QFontMetrics metrics(font(), viewport());
    measurer_->setFont(font(), metrics);
    TextMetrics textMetrics;
    textMetrics.lineHeight = std::max(metrics.lineSpacing(), 1);
    textMetrics.averageCharWidth = std::max(metrics.averageCharWidth(), 1);
    textMetrics.caretWidth = 1;
    textMetrics.wheelLines = QApplication::wheelScrollLines();
    controller_.remeasure(textMetrics);
}

void TextBox::invalidate(const ViewRect& area) { viewport()->update(qrectOf(area)); }

void TextBox::updateBar(Bar which, const ScrollBarState& state) {
    QScrollBar* bar = which == Bar::Vertical ? verticalScrollBar() : horizontalScrollBar();
    // While this is set, scrollBarAction drops whatever the bars report, so bringing a bar in line
    // with the view cannot scroll the view again.
    syncingBars_ = true;
    bar->setRange(0, clampToInt(state.maximum()));
    bar->setPageStep(clampToInt(state.page));
    bar->setSingleStep(1);
    // A bar's own action is about to take the position it worked out itself; the view's is the one to take.
    if (!bar->isSliderDown()) bar->setValue(clampToInt(state.position));
    syncingBars_ = false;
}

// The caret shows steadily wherever it goes, as it does while the user types.
void TextBox::caretMoved(const ViewRect&) { restartBlink(); }

void TextBox::selectionChanged(bool activeMoved) {
    const TextView& shown = view();
    // As Qt's own text boxes do on X11: what is selected can be pasted with the middle button elsewhere.
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (shown.hasSelection() && clipboard->supportsSelection())
        clipboard->setText(forOthers(shown.selectedText()), QClipboard::Selection);
    if (!QAccessible::isActive()) return;
    // The caret event is sent only when the active end moved, the selection event each time.
    if (activeMoved) tell(QAccessibleTextCursorEvent(this, int(shownOffset(shown.active()))));
    tell(QAccessibleTextSelectionEvent(this, int(shownOffset(shown.selectionStart())),
                                       int(shownOffset(shown.selectionEnd()))));
}

void TextBox::setAutoscroll(bool on) {
    if (on)
        autoscroll_.start();
    else
        autoscroll_.stop();
}

void TextBox::showContextMenu(ViewPoint at) {
    popUpContextMenu(viewport()->mapToGlobal(QPoint(clampToInt(at.x), clampToInt(at.y))));
}

void TextBox::toClipboard(std::u16string_view selected) {
    QGuiApplication::clipboard()->setText(forOthers(selected));
}

void TextBox::scrollBarAction(Bar bar, int action) {
    const std::optional<ScrollAction> scroll = fromNative(scrollActions, action);
    if (!scroll || syncingBars_) return;
    const QScrollBar* scrollBar = bar == Bar::Vertical ? verticalScrollBar() : horizontalScrollBar();
    // Qt emits actionTriggered once sliderPosition has moved but before the bar's value follows,
    // so this reads the place the user asked for. An updateBar call made meanwhile can still
    // replace it with the view's own position.
    controller_.scroll(bar, *scroll, scrollBar->sliderPosition());
    // A move with no thumb held (the wheel over a bar) is a whole drag at once: the range may move again.
    if (*scroll == ScrollAction::Track && !scrollBar->isSliderDown())
        controller_.scroll(bar, ScrollAction::EndTrack);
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
