// A window's client area: it paints what the window draws itself and tells screen readers what it shows.
#pragma once

#include <QAccessible>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>

class QPainter;

namespace forms::qt {

// A control that the client area paints itself (a label, a picture), as a screen reader learns of it. A
// child of its client area, so that it goes with it.
class WindowlessControl final : public QObject {
    Q_OBJECT

public:
    // The rectangle is in the client area's coordinates.
    WindowlessControl(QWidget& area, QAccessible::Role role, QString name, QRect rect);

    QWidget* area() const;
    QAccessible::Role role() const { return role_; }
    const QString& name() const { return name_; }
    const QRect& rect() const { return rect_; }
    // Both tell screen readers of the change.
    void setName(QString name);
    void setRect(QRect rect);

private:
    QAccessible::Role role_;
    QString name_;
    QRect rect_;
};

class ClientArea final : public QWidget {
    Q_OBJECT

public:
    explicit ClientArea(std::function<void(QPainter&)> paint);

    // What a screen reader reads, in its order: real child widgets and windowless controls alike.
    void setReadingOrder(const QList<QObject*>& order);
    // Those of them that still exist.
    QList<QObject*> readingOrder() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void(QPainter&)> paint_;
    QList<QPointer<QObject>> readingOrder_;
};

} // namespace forms::qt
