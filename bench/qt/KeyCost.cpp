// What one key and one whole-text load cost the Linux program, offscreen, paint included, against an
// ordinary editable text box and a second one, and its peak memory after many keys above the program idle.
// Prints tab-separated samples on stdout, one a measurement; progress goes to stderr.
#include "TypedText.hpp"
#include "bench/InTurn.hpp"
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
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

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

// One measurement, as the report reads it: it bootstraps over the rounds.
void sample(const std::string& figure, std::size_t size, const char* series, int round, double value,
            const char* unit) {
    std::printf("sample\tlinux\t%s\t%zu\t%s\t%d\t%.6g\t%s\n", figure.c_str(), size, series, round, value,
                unit);
}

// What each series does to its text box alike: gives it a whole text, types into it, counts its text.
class Box {
public:
    virtual ~Box() = default;
    virtual void fill(const std::u16string& text) = 0;
    virtual std::size_t length() = 0;
    virtual QWidget* target() = 0;
    // As the box a user types into: its window the active one and the focus in it. The ordinary editor
    // in focus loads one line of 1 000 000 characters in about 490 ms, out of it in 350 ms, so each series
    // is measured in focus, never the one that happened to be shown last.
    void focus() {
        QWidget* widget = target();
        widget->activateWindow();
        widget->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
    }
};

// The program's own window, started as the Linux program starts it.
struct Program final : Box {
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
    void fill(const std::u16string& text) override {
        runtime.load(ui::startupWindow).control("Text1").setText(text);
        QCoreApplication::processEvents();
    }
    std::size_t length() override { return runtime.load(ui::startupWindow).control("Text1").text().size(); }
    QWidget* target() override { return text1; }
};

// An ordinary editor's text box, set up as Text1 is and of its size, typing where its caret is: the end.
struct PlainEditor final : Box {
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
    void fill(const std::u16string& text) override {
        edit.setPlainText(QString::fromStdU16String(text));
        edit.moveCursor(QTextCursor::End);
        edit.ensureCursorVisible();
        QCoreApplication::processEvents();
    }
    // In the text's own count: the document keeps a line break of CR LF as one paragraph separator.
    std::size_t length() override {
        const QTextDocument& document = *edit.document();
        return static_cast<std::size_t>(document.characterCount() - 1 + document.blockCount() - 1);
    }
    QWidget* target() override { return &edit; }
};

// The three series of every figure: the program, the ordinary editor, and a second ordinary editor, whose
// difference from the first is what the machine's noise alone makes.
struct Boxes {
    Program program;
    PlainEditor base{*program.text1};
    PlainEditor base2{*program.text1};

    struct Series {
        const char* name;
        Box* box;
    };
    std::vector<Series> inTurn(int round) {
        const std::array<Series, 3> all{{{"ours", &program}, {"base", &base}, {"base2", &base2}}};
        return bench::inTurn(all, round);
    }
};

const char* shapeName(bool inLines) { return inLines ? "lines" : "single line"; }

// Keys a series gets in all rounds together, typing and Backspace counted alike.
int keysFor(std::size_t length, bool inLines, int keys) {
    // On one line the ordinary editor lays the whole line out again on every change, about half a second
    // a key at 1 000 000 characters and a twentieth at 100 000; fewer keys keep it bearable.
    if (!inLines && length >= 1'000'000) return std::min(keys, 32);
    if (!inLines && length >= 100'000) return std::min(keys, 240);
    return keys;
}

// Keys a series gets in one round: pairs of a typing key and a Backspace, at least one pair.
int keysInRound(int keys, int rounds) { return std::max(2, keys / rounds / 2 * 2); }

// Round-major: in each round every text, in lines and on one line, is given whole to each series in
// turn, and that series' keys of the round are timed on it. Filling each round again keeps three boxes
// instead of one a text and series; the fill itself is not timed.
void keyCost(const std::vector<bool>& shapes, const std::vector<std::size_t>& lengths, int keys, int rounds) {
    struct Case {
        bool inLines;
        std::size_t length;
        std::u16string text;
        int keys;
    };
    std::vector<Case> cases;
    for (bool inLines : shapes)
        for (std::size_t length : lengths) {
            const int count = keysInRound(keysFor(length, inLines, keys), rounds);
            std::fprintf(stderr, "KeyCost: %zu characters, %s: %d keys a round and series\n", length,
                         shapeName(inLines), count);
            cases.push_back({inLines, length, testbed::typedText(length, inLines), count});
        }
    Boxes boxes;
    for (int round = 0; round < rounds; ++round) {
        std::fprintf(stderr, "KeyCost: keys, round %d of %d\n", round + 1, rounds);
        for (const Case& each : cases)
            for (const Boxes::Series& series : boxes.inTurn(round)) {
                series.box->focus();
                series.box->fill(each.text);
                // The first key after a whole text costs every box two to three times a key's time (what
                // the load left for later, caches gone cold): a pair untimed, so that a round's keys are
                // typing's own.
                timeKeys(series.box->target(), 2);
                const std::vector<double> times = timeKeys(series.box->target(), each.keys);
                for (std::size_t i = 0; i < times.size(); ++i)
                    sample(std::string(i % 2 == 0 ? "type " : "Backspace ") + shapeName(each.inLines),
                           each.length, series.name, round, times[i], "ms");
            }
        std::fflush(stdout);
    }
}

// Milliseconds for one whole-text load of a box emptied first: from setting the text until it is painted
// and the event queue is worked off, the caret at the end in view.
double timeLoad(Box& box, const std::u16string& text) {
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

// The program's own load, as Program::fill makes it, against the ordinary editor's setPlainText; in each
// round one load of each series in turn, in lines and on one line.
void load(const std::vector<bool>& shapes, std::size_t length, int rounds) {
    if (length == 0) return;
    std::vector<std::u16string> texts;
    for (bool inLines : shapes)
        texts.push_back(testbed::typedText(length, inLines));
    Boxes boxes;
    for (int round = 0; round < rounds; ++round) {
        std::fprintf(stderr, "KeyCost: loading %zu characters, round %d of %d\n", length, round + 1, rounds);
        for (std::size_t shape = 0; shape < shapes.size(); ++shape)
            for (const Boxes::Series& series : boxes.inTurn(round)) {
                series.box->focus();
                sample(std::string("load ") + shapeName(shapes[shape]), length, series.name, round,
                       timeLoad(*series.box, texts[shape]), "ms");
            }
        std::fflush(stdout);
    }
}

long peakResidentBytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6) * 1024;
    return -1;
}

// Typing keys with an Enter after every 80th, so the text is lines as a typist leaves it; the peak
// includes the copies each key makes of the whole text. A process's peak is its high-water mark, so each
// sample is a process of its own, the program idle in it first.
void memory(int keys, int round) {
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
    const std::size_t characters = program.length();
    sample("memory after " + std::to_string(keys) + " keys", characters, "ours", round,
           static_cast<double>(peakResidentBytes() - idle) / static_cast<double>(characters), "B/char");
}

int usage() {
    std::fprintf(stderr, "usage: gromfpad_key_cost keys ROUNDS KEYS lines|single|both LENGTH...\n"
                         "       gromfpad_key_cost load ROUNDS LENGTH lines|single|both\n"
                         "       gromfpad_key_cost memory ROUND KEYS\n");
    return 2;
}

std::vector<bool> shapesOf(const std::string& shape) {
    std::vector<bool> shapes;
    if (shape != "single") shapes.push_back(true);
    if (shape != "lines") shapes.push_back(false);
    return shapes;
}

} // namespace

// Keys: KEYS a series in all ROUNDS together (fewer where the ordinary editor is very dear). Load: one
// load of LENGTH characters a round and series. Memory: one sample, numbered ROUND.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The offscreen platform's notes on every window would bury the samples.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    if (argc < 4) return usage();
    const std::string what = argv[1];
    const int rounds = std::atoi(argv[2]);
    if (what != "memory" && rounds < 1) return usage();
    int qtArgc = 1;
    forms::qt::GuardedApplication application(qtArgc, argv);
    if (what == "keys" && argc >= 6) {
        std::vector<std::size_t> lengths;
        for (int i = 5; i < argc; ++i)
            lengths.push_back(std::strtoul(argv[i], nullptr, 10));
        keyCost(shapesOf(argv[4]), lengths, std::atoi(argv[3]), rounds);
    } else if (what == "load" && argc == 5) {
        load(shapesOf(argv[4]), std::strtoul(argv[3], nullptr, 10), rounds);
    } else if (what == "memory" && argc == 4) {
        memory(std::atoi(argv[3]), rounds);
    } else {
        return usage();
    }
    std::fflush(stdout);
}
