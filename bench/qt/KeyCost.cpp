// What one key costs in the Linux program, offscreen, paint included, against an ordinary editable
// text box typing at its end; what loading a whole text costs it against the same box loading the same
// text; and the program's peak memory after many keys against the program idle.
// Prints tab-separated result rows on stdout; progress goes to stderr.
#include "TypedText.hpp"
#include "forms/qt/GuardedApplication.hpp"
#include "forms/qt/QtPlatform.hpp"
#include "ui/Identity.hpp"
#include "ui/Program.hpp"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextDocument>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Loads of each box for each shape, taken in turn with the other box's.
constexpr int loadRounds = 7;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// One key as the window system delivers it, then whatever the event loop has to do for it (the paint).
void press(QWidget* widget, Qt::Key key, const QString& text) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &up);
    QCoreApplication::processEvents();
}

// Milliseconds for each of `keys` presses, typing and Backspace in turn, so the length stays.
std::vector<double> timeKeys(QWidget* target, int keys) {
    std::vector<double> times;
    times.reserve(static_cast<std::size_t>(keys));
    for (int i = 0; i < keys; ++i) {
        const auto start = Clock::now();
        if (i % 2 == 0)
            press(target, Qt::Key_Q, "q");
        else
            press(target, Qt::Key_Backspace, "\b");
        times.push_back(millisecondsSince(start));
    }
    return times;
}

double percentile(std::vector<double> times, double share) {
    std::sort(times.begin(), times.end());
    const auto index = static_cast<std::size_t>(share * static_cast<double>(times.size() - 1) + 0.5);
    return times[index];
}

void row(const char* figure, const std::string& size, double gromfpad, const std::string& baseline,
         const char* unit) {
    std::printf("row\tlinux\t%s\t%s\t%.*g\t%s\t%s\n", figure, size.c_str(),
                std::strcmp(unit, "bytes") == 0 ? 12 : 4, gromfpad, baseline.c_str(), unit);
    std::fflush(stdout);
}

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4g", value);
    return text;
}

// The program's own window, started as the Linux program starts it.
struct Program {
    forms::qt::QtPlatform platform{ui::identity};
    forms::Runtime runtime{platform};
    QAbstractScrollArea* text1 = nullptr; // the program's own text view

    Program() {
        ui::defineWindows(runtime);
        runtime.start(ui::startupWindow);
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* found = top->findChild<QAbstractScrollArea*>("Text1")) text1 = found;
        if (!text1) {
            std::fprintf(stderr, "KeyCost: the program has no Text1\n");
            std::exit(1);
        }
        QCoreApplication::processEvents();
    }
    ~Program() {
        runtime.unload(ui::startupWindow);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void fill(const std::u16string& text) {
        runtime.load(ui::startupWindow).control("Text1").setText(text);
        QCoreApplication::processEvents();
    }
    std::size_t length() { return runtime.load(ui::startupWindow).control("Text1").text().size(); }
};

// An ordinary editor's text box, set up as Text1 is and of its size, typing where its caret is: the end.
struct PlainEditor {
    QPlainTextEdit edit;

    explicit PlainEditor(const QAbstractScrollArea& like) {
        edit.setFont(like.font());
        edit.setLineWrapMode(QPlainTextEdit::NoWrap); // as Text1 shows its lines
        edit.setHorizontalScrollBarPolicy(like.horizontalScrollBarPolicy());
        edit.setVerticalScrollBarPolicy(like.verticalScrollBarPolicy());
        edit.setUndoRedoEnabled(false);
        edit.resize(like.size());
        edit.show();
        QCoreApplication::processEvents();
    }
    void fill(const std::u16string& text) {
        edit.setPlainText(QString::fromStdU16String(text));
        edit.moveCursor(QTextCursor::End);
        edit.ensureCursorVisible();
        QCoreApplication::processEvents();
    }
    // In the text's own count: the document keeps a line break of CR LF as one paragraph separator.
    std::size_t length() const {
        const QTextDocument& document = *edit.document();
        return static_cast<std::size_t>(document.characterCount() - 1 + document.blockCount() - 1);
    }
};

long peakResidentBytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6) * 1024;
    return -1;
}

int keysFor(std::size_t length, bool inLines, int keys) {
    // A single long line is laid out whole on every change, by both boxes; fewer keys keep it bearable.
    if (!inLines && length >= 1'000'000) return std::min(keys, 200);
    return keys;
}

void keyCost(const std::vector<bool>& shapes, const std::vector<std::size_t>& lengths, int keys) {
    if (keys <= 0) return;
    Program program;
    PlainEditor plain(*program.text1);
    for (bool inLines : shapes) {
        for (std::size_t length : lengths) {
            const std::u16string text = testbed::typedText(length, inLines);
            const int count = keysFor(length, inLines, keys);
            std::fprintf(stderr, "KeyCost: %zu characters %s, %d keys each\n", length,
                         inLines ? "in lines" : "in one line", count);
            program.fill(text);
            plain.fill(text);
            const std::vector<double> ours = timeKeys(program.text1, count);
            const std::vector<double> theirs = timeKeys(&plain.edit, count);
            const std::string size = std::to_string(length);
            row(inLines ? "key median lines" : "key median single line", size, percentile(ours, 0.5),
                number(percentile(theirs, 0.5)), "ms");
            row(inLines ? "key p99 lines" : "key p99 single line", size, percentile(ours, 0.99),
                number(percentile(theirs, 0.99)), "ms");
        }
    }
}

// Milliseconds for one whole-text load of a box emptied first: from setting the text until it is painted
// and the event queue is worked off, the caret at the end in view.
template <typename Box> double timeLoad(Box& box, const std::u16string& text) {
    box.fill(u"");
    QCoreApplication::processEvents();
    const auto start = Clock::now();
    box.fill(text);
    const double time = millisecondsSince(start);
    if (box.length() != text.size()) {
        std::fprintf(stderr, "KeyCost: a load of %zu characters left %zu\n", text.size(), box.length());
        std::exit(1);
    }
    return time;
}

// The program's own load, as Program::fill makes it, against the ordinary editor's setPlainText; rounds of
// each in turn, so that both meet the same load of the machine.
void load(const std::vector<bool>& shapes, std::size_t length) {
    if (length == 0) return;
    Program program;
    PlainEditor plain(*program.text1);
    for (bool inLines : shapes) {
        const std::u16string text = testbed::typedText(length, inLines);
        std::fprintf(stderr, "KeyCost: loading %zu characters %s, %d rounds each\n", length,
                     inLines ? "in lines" : "in one line", loadRounds);
        std::vector<double> ours, theirs;
        for (int round = 0; round < loadRounds; ++round) {
            ours.push_back(timeLoad(program, text));
            theirs.push_back(timeLoad(plain, text));
        }
        row(inLines ? "load lines" : "load single line", std::to_string(length), percentile(ours, 0.5),
            number(percentile(theirs, 0.5)), "ms");
    }
}

// Typing keys with an Enter after every 80th, so the text is lines as a typist leaves it; the peak
// includes the copies each key makes of the whole text.
void memory(int keys) {
    Program program;
    const long idle = peakResidentBytes();
    for (int i = 0; i < keys; ++i) {
        if (i % 81 == 80) {
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
            QApplication::sendEvent(program.text1, &enter);
        } else {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, "q");
            QApplication::sendEvent(program.text1, &key);
        }
        if (i % 1000 == 999) QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
    const std::string figure = "memory after " + std::to_string(keys) + " keys";
    const std::size_t characters = program.runtime.load(ui::startupWindow).control("Text1").text().size();
    row(figure.c_str(), std::to_string(characters), static_cast<double>(peakResidentBytes()),
        std::to_string(idle), "bytes");
}

} // namespace

// Usage: gromfpad_key_cost [keys per case, 0 for none] [memory keys, 0 for none]
//                          [load length, 0 for none] [lines|single|both] [lengths...]
// The shape is both the keys' and the load's; the lengths are the keys'.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The offscreen platform's notes on every window would bury the rows.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    int qtArgc = 1;
    forms::qt::GuardedApplication application(qtArgc, argv);
    const int keys = argc > 1 ? std::atoi(argv[1]) : 400;
    const int memoryKeys = argc > 2 ? std::atoi(argv[2]) : 100'000;
    const std::size_t loadLength = argc > 3 ? std::strtoul(argv[3], nullptr, 10) : 1'000'000;
    const std::string shape = argc > 4 ? argv[4] : "both";
    std::vector<bool> shapes;
    if (shape != "single") shapes.push_back(true);
    if (shape != "lines") shapes.push_back(false);
    std::vector<std::size_t> lengths;
    for (int i = 5; i < argc; ++i)
        lengths.push_back(std::strtoul(argv[i], nullptr, 10));
    if (lengths.empty()) lengths = {0, 10'000, 100'000, 1'000'000};
    // Memory first, so that its idle figure is the program's own and not the key-cost runs' peak.
    if (memoryKeys > 0) memory(memoryKeys);
    keyCost(shapes, lengths, keys);
    load(shapes, loadLength);
}
