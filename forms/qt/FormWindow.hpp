// A top-level Qt window built from a window design: its frame, menu bar and controls. Windowless controls
// (labels, pictures, lines) are painted by its client area, which also describes them to screen readers;
// text boxes and buttons are real widgets.
#pragma once

#include "Pictures.hpp"
#include "Scale.hpp"
#include "forms/core/Platform.hpp"

#include <QMainWindow>

#include <QList>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QPainter;

namespace forms::qt {

class ClientArea;
class WindowlessControl;

class FormWindow final : public QMainWindow {
    Q_OBJECT

public:
    // Built hidden; throws std::runtime_error naming what cannot be built. Its events go to the core through
    // the platform's edge.
    FormWindow(const Platform& platform, const WindowDesign& design, WindowEvents& events,
               const Pictures& pictures);

    void showForm();
    // Hides the window for good. If it had the focus, another of the program's windows takes it: without a
    // window manager nobody else would hand it on.
    void withdraw();
    Twips outerWidth() const { return scale_.twips(outerSize().width()); }
    Twips outerHeight() const { return scale_.twips(outerSize().height()); }

    ControlSize setControlSize(std::size_t index, Twips width, Twips height);
    void setControlCaption(std::size_t index, const std::u16string& caption);
    const text::Text& setTextBoxText(std::size_t index, text::Text text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The window with the frame that the window manager gives it now.
    QSize outerSize() const;
    struct Control {
        const ControlDesign* design;
        QWidget* widget;             // null for a windowless control
        WindowlessControl* readable; // a windowless control a screen reader reads, a label's caption with
                                     //   it; null for decoration
        QRect rect;                  // in the client area
    };

    void buildMenu(QWidget* parent, const std::vector<MenuDesign>& items);
    void buildControls();
    QList<QObject*> readingOrder() const;
    void centre();
    void followFrame(bool resized);
    void raiseResized();
    void paintClient(QPainter& painter) const;
    void paintControl(QPainter& painter, const Control& control) const;
    QFont fontOf(const ControlDesign& control) const;
    QRect rectOf(const ControlDesign& control, Twips width, Twips height) const;
    // Hands an event to the core from inside Qt's delivery: an error stops here, before Qt's own frames.
    void handToCore(const std::function<void()>& event) const { platform_.handleEvent(event); }

    const Platform& platform_;
    const WindowDesign& design_;
    WindowEvents& events_;
    const Pictures& pictures_;
    const Scale scale_;
    ClientArea* client_;
    QWidget* firstFocus_ = nullptr;
    bool shownBefore_ = false;
    QSize reportedOuter_;             // the outer size the last Resize was raised for
    std::optional<QSize> centredFor_; // the frame's own size when centred, while the window stays put there
    QPoint centredAt_;
    std::vector<Control> controls_; // in the design's order
};

} // namespace forms::qt
