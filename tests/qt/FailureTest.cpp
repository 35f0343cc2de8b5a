// Windows that Qt itself refuses to build, at start-up and from the menu, and a handler's exception that no
// one expects: what stderr says, the exit code, and that no widget of the window is left over.
#include "BackendTestMain.hpp"
#include "forms/qt/QtPlatform.hpp"
#include "forms/qt/TextBox.hpp"
#include "ui/FrmPad.hpp"
#include "ui/Identity.hpp"
#include "ui/Program.hpp"

#include <QAction>
#include <QApplication>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>

#include <unistd.h>

#include <cstdio>
#include <functional>

namespace {

// A text box that the runtime cannot build (a single-line one): the window is refused before any of it
// exists.
forms::WindowDesign refusedDesign(const char* name) {
    return {
        .name = name,
        .caption = u"Refused",
        .clientWidth = 3000,
        .clientHeight = 2000,
        .menu = {{.name = "mnuFile", .caption = u"&File"}},
        .controls = {{.name = "Text1", .kind = forms::ControlKind::TextBox, .width = 1000, .height = 300}}};
}

// The main window, whose text area's handler fails as no handler of the program expects to.
struct Faulty : forms::Form {
    explicit Faulty(forms::Runtime& runtime) : Form(runtime, ui::FrmPad::design) {
        onKeyPress("Text1", [](char16_t) { throw std::logic_error("a handler's own fault"); });
    }
};

const forms::WindowDesign refusedMain = refusedDesign("frmPad");
const forms::WindowDesign refusedAbout = refusedDesign("frmAbout");

struct Refused : forms::Form {
    Refused(forms::Runtime& runtime, const forms::WindowDesign& design) : Form(runtime, design) {}
};

// What the code writes to stderr (file descriptor 2) while it runs.
QString stderrOf(const std::function<void()>& code) {
    QTemporaryFile file;
    if (!file.open()) qFatal("no temporary file for stderr");
    std::fflush(stderr);
    const int saved = dup(2);
    dup2(file.handle(), 2);
    code();
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    file.seek(0);
    return QString::fromUtf8(file.readAll());
}

// Top-level widgets of the window, shown or not: a half-built one would still carry its name.
int widgetsNamed(const char* name) {
    int found = 0;
    for (QWidget* top : QApplication::topLevelWidgets())
        found += top->objectName() == QLatin1String(name);
    return found;
}

} // namespace

class FailureTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    void startupWindowEndsTheProgramWithOneLine() {
        forms::qt::QtPlatform platform(ui::identity);
        forms::Runtime runtime(platform);
        runtime.define("frmPad",
                       [](forms::Runtime& rt) { return std::make_unique<Refused>(rt, refusedMain); });
        bool loopRan = false;
        QTimer looping;
        looping.setSingleShot(true);
        connect(&looping, &QTimer::timeout, [&loopRan] {
            loopRan = true;
            QCoreApplication::exit(2);
        });
        looping.start(0);
        int code = -1;
        const QString err = stderrOf([&] { code = runtime.run(ui::startupWindow); });
        looping.stop();
        QCOMPARE(code, 1);
        QCOMPARE(err,
                 QString("gromfpad cannot go on: cannot create the text box frmPad.Text1: the runtime builds "
                         "no single-line text box\n"));
        QVERIFY(!loopRan);
        QVERIFY(!platform.quitRequested());
        QCOMPARE(widgetsNamed("frmPad"), 0);
    }

    // The error must stop in the forms core: thrown on through Qt's event loop, it would end the program.
    void aboutFromTheMenuIsToldAndTheMainWindowGoesOn() {
        forms::qt::QtPlatform platform(ui::identity);
        forms::Runtime runtime(platform);
        ui::defineWindows(runtime);
        runtime.define("frmAbout",
                       [](forms::Runtime& rt) { return std::make_unique<Refused>(rt, refusedAbout); });
        QString textAtExit;
        int aboutWidgets = -1;
        bool hung = false;
        QTimer::singleShot(0, [&] {
            QWidget* pad = nullptr;
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->objectName() == "frmPad" && top->isVisible()) pad = top;
            if (!pad) return QCoreApplication::exit(3);
            auto* text1 = pad->findChild<forms::qt::TextBox*>("Text1");
            QTest::keyClicks(text1, "ab");
            pad->findChild<QAction*>("mnuFileAbout")->trigger();
            aboutWidgets = widgetsNamed("frmAbout");
            QTest::keyClicks(text1, "c");
            textAtExit = text1->shownText();
            pad->findChild<QAction*>("mnuFileExit")->trigger();
        });
        QTimer guard;
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, [&hung] {
            hung = true;
            QCoreApplication::exit(4);
        });
        guard.start(10000);
        int code = -1;
        const QString err = stderrOf([&] { code = runtime.run(ui::startupWindow); });
        guard.stop();
        QVERIFY(!hung);
        QCOMPARE(code, 0);
        QCOMPARE(err,
                 QString("gromfpad goes on without that window: cannot create the text box frmAbout.Text1: "
                         "the runtime builds no single-line text box\n"));
        QCOMPARE(aboutWidgets, 0);
        QCOMPARE(textAtExit, QString("gro"));
        QVERIFY(platform.quitRequested());
    }

    // Thrown on through Qt's event loop, it would be undefined behaviour: it stops at the application's edge.
    void anUnexpectedExceptionInAHandlerEndsTheProgramWithOneLine() {
        forms::qt::QtPlatform platform(ui::identity);
        forms::Runtime runtime(platform);
        runtime.define("frmPad", [](forms::Runtime& rt) { return std::make_unique<Faulty>(rt); });
        bool typed = false;
        QTimer::singleShot(0, [&] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->objectName() == "frmPad" && top->isVisible()) {
                    QTest::keyClick(top->findChild<forms::qt::TextBox*>("Text1"), Qt::Key_A);
                    typed = true; // the exception stopped at the key event's edge, unwinding nothing of Qt's
                }
            if (!typed) QCoreApplication::exit(3);
        });
        QTimer guard;
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(4); });
        guard.start(10000);
        int code = -1;
        const QString err = stderrOf([&] { code = runtime.run(ui::startupWindow); });
        guard.stop();
        QVERIFY(typed);
        QCOMPARE(code, 1);
        QCOMPARE(err, QString("gromfpad cannot go on: a handler's own fault\n"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(widgetsNamed("frmPad"), 0);
    }
};

GROMFPAD_QTEST_MAIN(FailureTest)
#include "FailureTest.moc"
