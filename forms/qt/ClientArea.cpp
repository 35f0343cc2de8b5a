// The client area, its windowless controls, and the interfaces through which screen readers read them.
#include "ClientArea.hpp"

#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QPainter>
#include <QWindow>

#include <utility>

namespace forms::qt {
namespace {

// A windowless control, read like a native static text or picture: no children, no actions.
class WindowlessAccessible final : public QAccessibleObject {
public:
    explicit WindowlessAccessible(WindowlessControl* control) : QAccessibleObject(control) {}

    bool isValid() const override { return QAccessibleObject::isValid() && control()->area(); }
    QWindow* window() const override { return control()->area()->window()->windowHandle(); }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(control()->area());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QAccessible::Role role() const override { return control()->role(); }
    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Name ? control()->name() : QString();
    }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.invisible = !control()->area()->isVisible();
        return state;
    }
    // What of it the client area shows, on the screen: the licence strip runs past the window's edges.
    QRect rect() const override {
        const QWidget* area = control()->area();
        const QRect shown = control()->rect().intersected(area->rect());
        return QRect(area->mapToGlobal(shown.topLeft()), shown.size());
    }

private:
    WindowlessControl* control() const { return static_cast<WindowlessControl*>(object()); }
};

// The client area's children are what a screen reader reads, in reading order, not its child widgets.
class ClientAreaAccessible final : public QAccessibleWidget {
public:
    explicit ClientAreaAccessible(ClientArea* area) : QAccessibleWidget(area, QAccessible::Client) {}

    int childCount() const override { return static_cast<int>(area()->readingOrder().size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QObject*> order = area()->readingOrder();
        if (index < 0 || index >= order.size()) return nullptr;
        return QAccessible::queryAccessibleInterface(order[index]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child) return -1;
        return static_cast<int>(area()->readingOrder().indexOf(child->object()));
    }

    // Real widgets lie over everything the area paints; windowless controls were made frontmost first.
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint point = area()->mapFromGlobal(QPoint(x, y));
        const QList<QObject*> order = area()->readingOrder();
        for (QObject* part : order)
            if (auto* widget = qobject_cast<QWidget*>(part);
                widget && widget->isVisible() && widget->geometry().contains(point))
                return QAccessible::queryAccessibleInterface(widget);
        for (QObject* part : area()->children())
            if (auto* control = qobject_cast<WindowlessControl*>(part);
                control && order.contains(control) && control->rect().contains(point))
                return QAccessible::queryAccessibleInterface(control);
        return nullptr;
    }

private:
    ClientArea* area() const { return static_cast<ClientArea*>(widget()); }
};

// Asked for every object whose interface is first wanted, once for each class it derives from, most derived
// first: answering only to the exact class keeps Qt's own interfaces for everything else.
QAccessibleInterface* describe(const QString& className, QObject* object) {
    if (className == QLatin1String(ClientArea::staticMetaObject.className()))
        if (auto* area = qobject_cast<ClientArea*>(object)) return new ClientAreaAccessible(area);
    if (className == QLatin1String(WindowlessControl::staticMetaObject.className()))
        if (auto* control = qobject_cast<WindowlessControl*>(object))
            return new WindowlessAccessible(control);
    return nullptr;
}

void tellScreenReaders(QObject* object, QAccessible::Event change) {
    // Asking for the event's interface would build one even with no screen reader listening.
    if (!QAccessible::isActive()) return;
    QAccessibleEvent event(object, change);
    QAccessible::updateAccessibility(&event);
}

} // namespace

WindowlessControl::WindowlessControl(QWidget& area, QAccessible::Role role, QString name, QRect rect)
    : QObject(&area), role_(role), name_(std::move(name)), rect_(rect) {}

QWidget* WindowlessControl::area() const { return qobject_cast<QWidget*>(parent()); }

void WindowlessControl::setName(QString name) {
    if (name == name_) return;
    name_ = std::move(name);
    tellScreenReaders(this, QAccessible::NameChanged);
}

void WindowlessControl::setRect(QRect rect) {
    if (rect == rect_) return;
    rect_ = rect;
    tellScreenReaders(this, QAccessible::LocationChanged);
}

ClientArea::ClientArea(std::function<void(QPainter&)> paint) : paint_(std::move(paint)) {
    // Once per process, before any client area is first asked for.
    [[maybe_unused]] static const bool installed = (QAccessible::installFactory(describe), true);
}

void ClientArea::setReadingOrder(const QList<QObject*>& order) {
    readingOrder_.clear();
    for (QObject* part : order)
        readingOrder_.append(part);
}

QList<QObject*> ClientArea::readingOrder() const {
    QList<QObject*> order;
    for (const QPointer<QObject>& part : readingOrder_)
        if (part) order.append(part.data());
    return order;
}

void ClientArea::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint_(painter);
}

} // namespace forms::qt
