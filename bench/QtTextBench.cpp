// What one key costs in the Linux program's text area, offscreen, repaint included: a typing key and a
// Backspace on texts of growing length, in 80-character lines and as one long line.
#include "forms/qt/QtPlatform.hpp"
#include "ui/Program.hpp"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

std::u16string textOf(std::size_t length, bool inLines) {
    std::u16string text;
    text.reserve(length + length / 40);
    for (std::size_t i = 0; i < length; ++i) {
        text += u"gromf! "[i % 7];
        if (inLines && i % 80 == 79) text += u"\r\n";
    }
    return text;
}

void press(QWidget* widget, Qt::Key key, const QString& text) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &up);
    QCoreApplication::processEvents(); // the repaint
}

void typeAndRubOut(benchmark::State& state) {
    forms::qt::QtPlatform platform;
    forms::Runtime runtime(platform);
    ui::defineWindows(runtime);
    runtime.start(ui::startupWindow);
    runtime.form("frmPad").control("Text1").setText(
        textOf(static_cast<std::size_t>(state.range(0)), state.range(1)));
    QWidget* text1 = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* found = top->findChild<QPlainTextEdit*>("Text1")) text1 = found;
    QCoreApplication::processEvents();
    for (auto _ : state) {
        press(text1, Qt::Key_Q, "q");
        press(text1, Qt::Key_Backspace, "\b");
    }
    state.SetItemsProcessed(state.iterations() * 2);
    runtime.unload("frmPad");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(typeAndRubOut)
    ->ArgNames({"length", "lines"})
    ->ArgsProduct({{1'000, 100'000, 1'000'000}, {1, 0}})
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The offscreen platform's notes on every window would bury the table.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
