// The Qt platform and its native windows, each a thin owner of one FormWindow.
#include "QtPlatform.hpp"

#include "FormWindow.hpp"
#include "GuardedApplication.hpp"
#include "Pictures.hpp"
#include "forms/core/FailureText.hpp"

#include <QApplication>
#include <QPointer>

#include <cstdio>
#include <stdexcept>

namespace forms::qt {
namespace {

class QtWindow final : public NativeWindow {
public:
    QtWindow(const WindowDesign& design, WindowEvents& events, const Pictures& pictures)
        : window_(new FormWindow(design, events, pictures)) {}

    // May run inside a signal or event of the window itself, so the widget goes only once control is
    // back in the event loop; until then it is hidden and reports nothing.
    ~QtWindow() override {
        if (!window_) return;
        window_->detach();
        window_->withdraw();
        window_->deleteLater();
    }

    void show() override { window_->showForm(); }
    Twips outerWidth() const override { return window_->outerWidth(); }
    Twips outerHeight() const override { return window_->outerHeight(); }
    ControlSize setControlSize(std::size_t control, Twips width, Twips height) override {
        return window_->setControlSize(control, width, height);
    }
    void setControlCaption(std::size_t control, const std::u16string& caption) override {
        window_->setControlCaption(control, caption);
    }
    const std::u16string& setTextBoxText(std::size_t textBox, std::u16string text) override {
        return window_->setTextBoxText(textBox, std::move(text));
    }

private:
    QPointer<FormWindow> window_;
};

} // namespace

QtPlatform::QtPlatform(const Identity& program) : program_(program), pictures_(std::make_unique<Pictures>()) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        throw std::runtime_error("the Qt platform needs a QApplication");
    // The forms core ends the program when no window is loaded; a closed window alone must not.
    QApplication::setQuitOnLastWindowClosed(false);
}

QtPlatform::~QtPlatform() = default;

void QtPlatform::prepare() {
    for (const Picture* picture : program_.pictures)
        pictures_->load(picture);
}

void QtPlatform::reportFailure(const char* what, bool programEnds) {
    std::fprintf(stderr, "%s\n", failureText(program_.fileName, what, programEnds).c_str());
}

std::unique_ptr<NativeWindow> QtPlatform::createWindow(const WindowDesign& design, WindowEvents& events) {
    for (const Picture* picture : picturesOf(design))
        pictures_->load(picture);
    return std::make_unique<QtWindow>(design, events, *pictures_);
}

bool QtPlatform::runLoop(LoopFailures&) {
    if (auto* guarded = dynamic_cast<GuardedApplication*>(QCoreApplication::instance()))
        guarded->runLoop();
    else
        QApplication::exec();
    return true;
}

// Not QCoreApplication::quit(): since Qt 6 that first asks every visible window to close and is refused
// while one is shown, and the window just unloaded is still shown here, as the core destroys it only
// once the event that unloaded it returns. exit() leaves the loop as soon as that event is done.
void QtPlatform::quit() {
    quitRequested_ = true;
    QCoreApplication::exit(0);
}

} // namespace forms::qt
