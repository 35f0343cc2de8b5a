// gromfpad-testbed: the Linux program on the same backend, with two things only tests need: a long text
// fed to Text1 before the event loop, and a line on stdout whenever Text1's text has changed and whenever
// it has been painted since, so that a test outside can tell when a real key landed.
//
//   gromfpad-testbed [--feed lines|line LENGTH]
//
// --feed gives Text1 a text of LENGTH characters as typing makes it (see TypedText.hpp), assigned through
// the forms runtime as the letter cycle assigns it. The cycle position stays where Load put it, so the next
// typing key appends "g".
//
// Reports: "text LENGTH MS TAIL" once an assignment to Text1 is done (TAIL: its last 20 characters, quoted,
// CR and LF escaped), then "shown MS" once Text1 has painted after it. MS counts milliseconds since 1970,
// as the shell's date +%s%3N does.
#include "TypedText.hpp"
#include "forms/qt/Application.hpp"
#include "ui/Identity.hpp"
#include "ui/Program.hpp"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

namespace {

testbed::Feed feed;

long long epochMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::string tailOf(const text::Text& text) {
    std::string tail = "\"";
    for (std::size_t i = text.size() > 20 ? text.size() - 20 : 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        tail += c == u'\r'   ? "\\r"
                : c == u'\n' ? "\\n"
                             : std::string(1, c < 0x80 ? static_cast<char>(c) : '?');
    }
    return tail + "\"";
}

// Reports the first paint of Text1 after each change, once that paint is over: it delivers the paint event
// itself, past this filter, and reports after it (Qt is inside its painting of the window here, so the paint
// goes where it would have gone).
class PaintReport final : public QObject {
public:
    void watch(QWidget* viewport) {
        if (viewport_ == viewport) return;
        viewport_ = viewport;
        viewport_->installEventFilter(this);
    }
    void expectPaint() { expecting_ = true; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!expecting_ || watched != viewport_ || event->type() != QEvent::Paint) return false;
        expecting_ = false;
        viewport_->removeEventFilter(this);
        QCoreApplication::sendEvent(viewport_, event);
        viewport_->installEventFilter(this);
        std::printf("shown %lld\n", epochMilliseconds());
        std::fflush(stdout);
        return true;
    }

private:
    QWidget* viewport_ = nullptr;
    bool expecting_ = false;
};

// A native window that passes everything on and reports Text1's changes.
class ReportingWindow final : public forms::NativeWindow {
public:
    ReportingWindow(std::unique_ptr<forms::NativeWindow> window, const forms::WindowDesign& design,
                    PaintReport& paints)
        : window_(std::move(window)), design_(design), paints_(paints) {}

    void show() override { window_->show(); }
    forms::Twips outerWidth() const override { return window_->outerWidth(); }
    forms::Twips outerHeight() const override { return window_->outerHeight(); }
    forms::ControlSize setControlSize(std::size_t c, forms::Twips w, forms::Twips h) override {
        return window_->setControlSize(c, w, h);
    }
    void setControlCaption(std::size_t c, const std::u16string& caption) override {
        window_->setControlCaption(c, caption);
    }

    const text::Text& setTextBoxText(std::size_t textBox, text::Text text) override {
        const text::Text& now = window_->setTextBoxText(textBox, std::move(text));
        if (design_.controls[textBox].name != "Text1") return now;
        if (QWidget* viewport = text1Viewport()) paints_.watch(viewport);
        paints_.expectPaint();
        std::printf("text %zu %lld %s\n", now.size(), epochMilliseconds(), tailOf(now).c_str());
        std::fflush(stdout);
        return now;
    }

private:
    QWidget* text1Viewport() const {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == QString::fromStdString(design_.name))
                if (auto* box = top->findChild<QAbstractScrollArea*>(QStringLiteral("Text1")))
                    return box->viewport();
        return nullptr;
    }

    std::unique_ptr<forms::NativeWindow> window_;
    const forms::WindowDesign& design_;
    PaintReport& paints_;
};

class ReportingPlatform final : public forms::Platform {
public:
    explicit ReportingPlatform(forms::Platform& platform) : platform_(platform) {}

    std::unique_ptr<forms::NativeWindow> createWindow(const forms::WindowDesign& design,
                                                      forms::WindowEvents& events) override {
        return std::make_unique<ReportingWindow>(platform_.createWindow(design, events), design, paints_);
    }
    void prepare() override { platform_.prepare(); }
    void reportFailure(const char* what, bool programEnds) override {
        platform_.reportFailure(what, programEnds);
    }
    void connect(forms::EventEdge* edge) override { platform_.connect(edge); }
    bool runLoop() override { return platform_.runLoop(); }
    void quit() override { platform_.quit(); }

private:
    forms::Platform& platform_;
    PaintReport paints_;
};

// The program's own start (ui::runProgram), with the feed between showing the startup window and the loop.
int runTestbed(forms::Platform& qtPlatform) {
    ReportingPlatform platform(qtPlatform);
    forms::Runtime runtime(platform);
    ui::defineWindows(runtime);
    runtime.start(ui::startupWindow);
    testbed::feedText1(runtime, feed);
    return runtime.runLoop();
}

} // namespace

int main(int argc, char* argv[]) {
    feed = testbed::feedFrom(argc, argv);
    return forms::qt::runApplication(argc, argv, ui::identity, runTestbed);
}
