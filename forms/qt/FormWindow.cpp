// A window from its design: its controls built or painted, its frame and focus followed, events forwarded.
#include "FormWindow.hpp"

#include "ClientArea.hpp"
#include "TextBox.hpp"
#include "X11.hpp"
#include "forms/core/Keys.hpp"
#include "forms/core/ScreenReader.hpp"

#include <QApplication>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionMenuItem>
#include <QWindow>

#include <algorithm>
#include <stdexcept>

namespace forms::qt {
namespace {

QString qstr(const std::u16string& text) { return QString::fromStdU16String(text); }

QColor colorOf(Rgb rgb) { return QColor(rgb.red, rgb.green, rgb.blue); }

Qt::WindowFlags flagsOf(const WindowDesign& design) {
    Qt::WindowFlags flags =
        design.border == BorderStyle::FixedToolWindow || !design.showInTaskbar ? Qt::Tool : Qt::Window;
    // Without a control box the title bar keeps its caption but loses its buttons and system menu.
    if (!design.controlBox) flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    return flags;
}

Qt::Alignment alignmentOf(Alignment alignment) {
    switch (alignment) {
    case Alignment::Right:
        return Qt::AlignRight;
    case Alignment::Center:
        return Qt::AlignHCenter;
    case Alignment::Left:
        break;
    }
    return Qt::AlignLeft;
}

// Verdana where it is installed; elsewhere a sans-serif of much the same width at the same size.
QString familyFor(const std::u16string& name) {
    const QString wanted = qstr(name);
    if (QFontDatabase::hasFamily(wanted)) return wanted;
    return QStringLiteral("DejaVu Sans");
}

// Fusion draws a menu title highlighted only while its menu is open. One that the keyboard has chosen, its
// menu closed (after F10, or Escape out of its menu), is drawn so too: the user must see where the keys go.
class MenuBarStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (element == CE_MenuBarItem && item && item->state.testFlag(State_Selected) && widget &&
            widget->hasFocus()) {
            QStyleOptionMenuItem chosen(*item);
            chosen.state |= State_Sunken;
            return QProxyStyle::drawControl(element, &chosen, painter, widget);
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

} // namespace

FormWindow::FormWindow(const Platform& platform, const WindowDesign& design, WindowEvents& events,
                       const Pictures& pictures)
    : QMainWindow(nullptr, flagsOf(design)), platform_(platform), design_(design), events_(events),
      pictures_(pictures), scale_(scaleOf(QGuiApplication::primaryScreen())),
      client_(new ClientArea([this](QPainter& painter) { paintClient(painter); })) {
    setObjectName(QString::fromStdString(design.name));
    setWindowTitle(qstr(design.caption));
    if (design.icon) setWindowIcon(pictures.icon(design.icon));
    setAttribute(Qt::WA_DeleteOnClose, false);
    client_->setObjectName(QStringLiteral("client"));
    setCentralWidget(client_);

    if (!design.menu.empty()) {
        buildMenu(menuBar(), design.menu);
        // The bar's child, so that it goes with it; a widget whose style has gone falls back on the
        // application's.
        auto* style = new MenuBarStyle;
        style->setParent(menuBar());
        menuBar()->setStyle(style);
    }
    buildControls();

    const QSize client(scale_.pixels(design.clientWidth), scale_.pixels(design.clientHeight));
    int menuHeight = 0;
    if (!design.menu.empty()) {
        menuHeight = menuBar()->heightForWidth(client.width());
        if (menuHeight < 0) menuHeight = menuBar()->sizeHint().height();
    }
    const QSize outer(client.width(), client.height() + menuHeight);
    if (design.border == BorderStyle::Sizable)
        resize(outer);
    else
        setFixedSize(outer);
}

void FormWindow::buildMenu(QWidget* parent, const std::vector<MenuDesign>& items) {
    auto* bar = qobject_cast<QMenuBar*>(parent);
    auto* menu = qobject_cast<QMenu*>(parent);
    for (const MenuDesign& item : items) {
        if (forms::isSeparator(item)) {
            if (menu) menu->addSeparator()->setObjectName(QString::fromStdString(item.name));
            continue;
        }
        if (!item.items.empty()) {
            QMenu* submenu = bar ? bar->addMenu(qstr(item.caption)) : menu->addMenu(qstr(item.caption));
            submenu->setObjectName(QString::fromStdString(item.name));
            // A menu title's Click comes as it opens.
            connect(submenu, &QMenu::aboutToShow, this,
                    [this, name = item.name] { handToCore([&] { events_.click(name); }); });
            buildMenu(submenu, item.items);
            continue;
        }
        QAction* action = bar ? bar->addAction(qstr(item.caption)) : menu->addAction(qstr(item.caption));
        action->setObjectName(QString::fromStdString(item.name));
        connect(action, &QAction::triggered, this,
                [this, name = item.name] { handToCore([&] { events_.click(name); }); });
    }
}

void FormWindow::buildControls() {
    controls_.reserve(design_.controls.size());
    for (const ControlDesign& design : design_.controls) {
        Control control{&design, nullptr, nullptr, rectOf(design, design.width, design.height)};
        switch (design.kind) {
        case ControlKind::TextBox: {
            auto* box = new TextBox(client_, [this, index = controls_.size()](char16_t code) {
                handToCore([&] { events_.keyPress(index, code); });
            });
            box->setText(design.text);
            // The design gives the box no caption; what it holds is the window's text, and so it is read.
            box->setAccessibleName(qstr(std::u16string(textBoxName)));
            control.widget = box;
            break;
        }
        case ControlKind::CommandButton: {
            auto* button = new QPushButton(qstr(design.text), client_);
            // Enter and Space press the button that has the focus, as on Windows.
            button->setAutoDefault(true);
            button->setDefault(true);
            connect(button, &QPushButton::clicked, this,
                    [this, name = design.name] { handToCore([&] { events_.click(name); }); });
            control.widget = button;
            break;
        }
        // Painted by the client area, and made in the design's order, frontmost first, as it expects.
        case ControlKind::Label:
            control.readable =
                new WindowlessControl(*client_, QAccessible::StaticText, qstr(design.text), control.rect);
            break;
        case ControlKind::Picture:
            if (!isDecoration(design))
                control.readable = new WindowlessControl(
                    *client_, QAccessible::Graphic, qstr(std::u16string(pictureDescription(design.picture))),
                    control.rect);
            break;
        case ControlKind::Line: // decoration only
            break;
        }
        if (control.widget) {
            control.widget->setObjectName(QString::fromStdString(design.name));
            control.widget->setGeometry(control.rect);
            if (forms::fontOf(design_, design)) control.widget->setFont(fontOf(design));
        }
        if (control.readable) control.readable->setObjectName(QString::fromStdString(design.name));
        controls_.push_back(control);
    }
    const std::vector<std::size_t> order = tabOrder(design_);
    for (std::size_t i = 1; i < order.size(); ++i)
        setTabOrder(controls_[order[i - 1]].widget, controls_[order[i]].widget);
    if (!order.empty()) firstFocus_ = controls_[order.front()].widget;
    client_->setReadingOrder(readingOrder());
}

// The controls in the order every backend reads them (forms/core/ScreenReader.hpp).
QList<QObject*> FormWindow::readingOrder() const {
    QList<QObject*> order;
    for (const ControlDesign* design : forms::readingOrder(design_)) {
        const Control& found = controls_[design - design_.controls.data()];
        if (QObject* read = found.widget ? static_cast<QObject*>(found.widget) : found.readable)
            order.append(read);
    }
    return order;
}

void FormWindow::showForm() {
    if (!shownBefore_) {
        shownBefore_ = true;
        centre();
        if (!design_.showInTaskbar) skipTaskbar(*this);
        // The control first in tab order has the focus from the moment the window appears.
        if (firstFocus_) firstFocus_->setFocus(Qt::OtherFocusReason);
        show();
        watchFrame(*this, [this] { followFrame(false); });
    } else {
        if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
        show();
        raise();
    }
    // Neither X11 without a window manager nor openbox activates a tool window that Qt shows, so a key
    // meant for the tool window's button would still go to the text box of the window before it.
    activateWindow();
}

void FormWindow::withdraw() {
    const bool hadFocus = isActiveWindow();
    hide();
    if (!hadFocus) return;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* other = qobject_cast<FormWindow*>(top);
            other && other != this && other->isVisible() && !other->isMinimized()) {
            other->activateWindow();
            return;
        }
}

// Centred with the frame as far as it is known; followFrame() centres it again once the frame is known.
void FormWindow::centre() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    QRect frame(QPoint(), outerSize());
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
    centredFor_ = frame.size() - size();
    centredAt_ = frame.topLeft();
}

// A window manager frames a window only once it is mapped, and tells its frame's size later still; the
// window's own size does not change then, so Qt sends no resize, yet the outer size has changed.
void FormWindow::followFrame(bool resized) {
    if (centredFor_ && outerSize() - size() != *centredFor_) {
        if (frameGeometry().topLeft() == centredAt_)
            centre();
        else
            centredFor_.reset(); // moved by someone else meanwhile: left where it is
    }
    if (resized || outerSize() != reportedOuter_) raiseResized();
}

// Not frameGeometry(): QWidget keeps the frame it read at the last move or resize, and a window manager may
// change the frame after both (openbox, maximising a window, gives it a frame without borders a moment
// after its new size). The platform window reads the frame again once the window manager has told it anew.
QSize FormWindow::outerSize() const {
    const QWindow* window = windowHandle();
    return window ? size().grownBy(window->frameMargins()) : frameGeometry().size();
}

void FormWindow::raiseResized() {
    reportedOuter_ = outerSize();
    handToCore([this] { events_.resized(); });
}

ControlSize FormWindow::setControlSize(std::size_t index, Twips width, Twips height) {
    Control& control = controls_[index];
    control.rect = rectOf(*control.design, width, height);
    if (control.widget) {
        control.widget->setGeometry(control.rect);
        return {scale_.twips(control.widget->width()), scale_.twips(control.widget->height())};
    }
    if (control.readable) control.readable->setRect(control.rect);
    client_->update();
    return {width, height};
}

void FormWindow::setControlCaption(std::size_t index, const std::u16string& caption) {
    Control& control = controls_[index];
    if (auto* button = qobject_cast<QPushButton*>(control.widget)) {
        button->setText(qstr(caption));
        return;
    }
    if (control.readable && control.design->kind == ControlKind::Label)
        control.readable->setName(qstr(caption));
    client_->update();
}

const text::Text& FormWindow::setTextBoxText(std::size_t index, text::Text text) {
    auto* box = static_cast<TextBox*>(controls_[index].widget);
    box->setText(std::move(text));
    return box->text();
}

QRect FormWindow::rectOf(const ControlDesign& control, Twips width, Twips height) const {
    return forms::qt::rectOf(scale_.box(control.left, control.top, width, height));
}

QFont FormWindow::fontOf(const ControlDesign& control) const {
    const Font* design = forms::fontOf(design_, control);
    QFont font = QGuiApplication::font();
    if (!design) return font;
    font.setFamily(familyFor(design->name));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(design->points);
    font.setWeight(design->bold ? QFont::Bold : QFont::Normal);
    font.setItalic(design->italic);
    return font;
}

void FormWindow::paintClient(QPainter& painter) const {
    // The background picture at its own size, then the windowless controls from the rearmost forward.
    if (const QPixmap& picture = pictures_.pixmap(design_.picture); !picture.isNull())
        painter.drawPixmap(QPoint(0, 0), picture);
    for (auto control = controls_.rbegin(); control != controls_.rend(); ++control)
        if (!control->widget) paintControl(painter, *control);
}

void FormWindow::paintControl(QPainter& painter, const Control& control) const {
    const ControlDesign& design = *control.design;
    const QRect& rect = control.rect;
    painter.save();
    switch (design.kind) {
    case ControlKind::Picture:
        if (const QPixmap& picture = pictures_.pixmap(design.picture); !picture.isNull()) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawPixmap(rect, picture);
        }
        break;
    case ControlKind::Label:
        painter.setClipRect(rect);
        if (!design.transparent) painter.fillRect(rect, palette().color(QPalette::Button));
        painter.setFont(fontOf(design));
        painter.setPen(design.foreColor ? colorOf(*design.foreColor) : palette().color(QPalette::WindowText));
        painter.drawText(rect, int(alignmentOf(design.alignment) | Qt::AlignTop) | Qt::TextWordWrap,
                         control.readable->name());
        break;
    case ControlKind::Line:
        painter.setPen(
            QPen(design.foreColor ? colorOf(*design.foreColor) : palette().color(QPalette::WindowText), 0));
        painter.drawLine(scale_.pixels(design.line.x1), scale_.pixels(design.line.y1),
                         scale_.pixels(design.line.x2), scale_.pixels(design.line.y2));
        break;
    case ControlKind::TextBox:
    case ControlKind::CommandButton:
        break;
    }
    painter.restore();
}

// F10 alone chooses the menu bar, its menus still closed, as on Windows: a key that no control takes comes
// here. Qt's menu bar knows no such key, only Alt pressed and let go alone, so it is told that; from then on
// its own keys hold (Down or Enter opens the title, Escape gives the keyboard back, F10 again leaves it).
void FormWindow::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers held = event->modifiers();
    if (event->key() != Qt::Key_F10 || design_.menu.empty() ||
        !f10ChoosesMenuBar(held & Qt::ShiftModifier, held & Qt::ControlModifier, held & Qt::AltModifier))
        return QMainWindow::keyPressEvent(event);
    event->accept();
    QKeyEvent altPressed(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::NoModifier);
    QCoreApplication::sendEvent(this, &altPressed);
    QKeyEvent altReleased(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    QCoreApplication::sendEvent(this, &altReleased);
}

void FormWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    followFrame(true);
}

void FormWindow::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    followFrame(false);
}

void FormWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) raiseResized();
}

// The core decides whether the window goes; Qt must not hide it on its own.
void FormWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    handToCore([this] { events_.closeRequested(); });
}

} // namespace forms::qt
