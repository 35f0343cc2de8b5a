// The Qt platform and its native windows, each a thin owner of one FormWindow.
#include "QtPlatform.hpp"

#include "FormWindow.hpp"
#include "GuardedApplication.hpp"
#include "Pictures.hpp"
#include "forms/core/FailureText.hpp"

#include <QApplication>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace forms::qt {
namespace {

class QtWindow final : public NativeWindow {
public:
    QtWindow(const Platform& platform, const WindowDesign& design, WindowEvents& events,
             const Pictures& pictures)
        : window_(std::make_unique<FormWindow>(platform, design, events, pictures)) {}

    // The core destroys a window only once Qt's event is over, so the widget can go at once.
    ~QtWindow() override { window_->withdraw(); }

    void show() override { window_->showForm(); }
    Twips outerWidth() const override { return window_->outerWidth(); }
    Twips outerHeight() const override { return window_->outerHeight(); }
    ControlSize setControlSize(std::size_t control, Twips width, Twips height) override {
        return window_->setControlSize(control, width, height);
    }
    void setControlCaption(std::size_t control, const std::u16string& caption) override {
        window_->setControlCaption(control, caption);
    }
    const text::Text& setTextBoxText(std::size_t textBox, text::Text text) override {
        return window_->setTextBoxText(textBox, std::move(text));
    }

private:
    std::unique_ptr<FormWindow> window_;
};

} // namespace

QtPlatform::QtPlatform(const Identity& program)
    : program_(program), application_(dynamic_cast<GuardedApplication*>(QCoreApplication::instance())),
      pictures_(std::make_unique<Pictures>()) {
    if (!application_)
        throw std::runtime_error("the Qt platform needs its own application, GuardedApplication");
    application_->setPlatform(this);
    // The forms core ends the program when no window is loaded; a closed window alone must not.
    QApplication::setQuitOnLastWindowClosed(false);
}

QtPlatform::~QtPlatform() { application_->setPlatform(nullptr); }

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
    return std::make_unique<QtWindow>(*this, design, events, *pictures_);
}

bool QtPlatform::runLoop() {
    QApplication::exec();
    return true;
}

// Not QCoreApplication::quit(): since Qt 6 that first asks every visible window to close, and may be
// refused; exit() only leaves the loop, once the event under way is done.
void QtPlatform::quit() {
    quitRequested_ = true;
    QCoreApplication::exit(0);
}

} // namespace forms::qt
