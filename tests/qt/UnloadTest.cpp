// Windows unloaded by their own handlers, from inside the very event that raised them, on the Qt platform:
// the backend's own code after the handler (the text box acting on the key, Qt's delivery of the event)
// runs on widgets that are still there, and the window is destroyed as the event returns to Qt, not later.
// The sanitized build checks every access on the way.
#include "BackendTestMain.hpp"
#include "forms/core/Forms.hpp"
#include "forms/qt/QtPlatform.hpp"
#include "forms/qt/TextBox.hpp"
#include "ui/Identity.hpp"

#include <QAction>
#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// The text box fills the upper 2400 twips and the button starts right below it, so neither covers
// the other and a click on the button's middle reaches the button.
const forms::WindowDesign goneDesign{
    .name = "frmGone",
    .caption = u"Gone",
    .clientWidth = 4800,
    .clientHeight = 3600,
    .menu = {{.name = "mnuFile", .caption = u"&File", .items = {{.name = "mnuFileGo", .caption = u"&Go"}}}},
    .controls = {{.name = "Text1",
                  .kind = forms::ControlKind::TextBox,
                  .width = 4800,
                  .height = 2400,
                  .tabIndex = 0,
                  .multiLine = true,
                  .scrollBars = true,
                  .locked = true},
                 {.name = "Command1",
                  .kind = forms::ControlKind::CommandButton,
                  .text = u"Go",
                  .top = 2400,
                  .width = 1200,
                  .height = 375,
                  .tabIndex = 1}},
};

// Every handler unloads the window; key presses are counted first.
class FrmGone final : public forms::Form {
public:
    // `codes` is captured by reference and belongs to the test, so it can still be read after the
    // form has gone.
    FrmGone(forms::Runtime& runtime, QString& codes) : Form(runtime, goneDesign) {
        // The code is stored before the unload, so the string tells how many key presses reached
        // the handler up to and including the one that ended the window.
        onKeyPress("Text1", [this, &codes](char16_t code) {
            codes.append(QChar(code));
            unloadMe();
        });
        onClick("Command1", [this] { unloadMe(); });
        onClick("mnuFileGo", [this] { unloadMe(); });
    }

private:
    void unloadMe() { runtime().unload(goneDesign.name); }
};

// Close has no handler in FrmGone: the window's own close request must lead to the unload.
enum class Trigger {
    Key,
    Commit,
    Button,
    Menu,
    Close
};

} // namespace

Q_DECLARE_METATYPE(Trigger)

class UnloadTest : public QObject {
    Q_OBJECT

    std::unique_ptr<forms::qt::QtPlatform> platform;
    // Declared after the platform it refers to, so that it is also destroyed before it.
    std::unique_ptr<forms::Runtime> runtime;
    QString codes;

    // Skips hidden windows: an unloaded one may still exist until its deferred deletion, but no
    // longer counts.
    static QWidget* window() {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == "frmGone" && top->isVisible()) return top;
        return nullptr;
    }

private Q_SLOTS:
    void init() {
        codes.clear();
        platform = std::make_unique<forms::qt::QtPlatform>(ui::identity);
        runtime = std::make_unique<forms::Runtime>(*platform);
        runtime->define("frmGone",
                        [this](forms::Runtime& rt) { return std::make_unique<FrmGone>(rt, codes); });
        runtime->start("frmGone");
        QVERIFY(window());
        QVERIFY(QTest::qWaitForWindowExposed(window()));
    }

    void cleanup() {
        runtime.reset();
        platform.reset();
    }

    void handlerUnloadsItsOwnWindow_data() {
        QTest::addColumn<Trigger>("trigger");
        QTest::addColumn<QString>("codesSeen");
        QTest::newRow("key press") << Trigger::Key << "a";
        // The window goes with the first of the three codes: the other two have nowhere to go.
        QTest::newRow("input-method commit of three characters") << Trigger::Commit << "a";
        // The handlers of the remaining triggers record nothing, so a code seen there would be a
        // stray key press.
        QTest::newRow("button") << Trigger::Button << "";
        QTest::newRow("menu item") << Trigger::Menu << "";
        QTest::newRow("close button") << Trigger::Close << "";
    }

    void handlerUnloadsItsOwnWindow() {
        QFETCH(Trigger, trigger);
        QFETCH(QString, codesSeen);
        QPointer<QWidget> gone = window();
        auto* text1 = gone->findChild<forms::qt::TextBox*>("Text1");
        switch (trigger) {
        case Trigger::Key:
            QTest::keyClick(text1, Qt::Key_A);
            break;
        case Trigger::Commit: {
            QInputMethodEvent commit;
            commit.setCommitString("abc");
            QApplication::sendEvent(text1, &commit);
            break;
        }
        case Trigger::Button:
            QTest::mouseClick(gone->findChild<QPushButton*>("Command1"), Qt::LeftButton);
            break;
        case Trigger::Menu:
            gone->findChild<QAction*>("mnuFileGo")->trigger();
            break;
        case Trigger::Close:
            gone->close();
            break;
        }
        QCOMPARE(codes, codesSeen);
        QVERIFY(!runtime->isLoaded("frmGone"));
        QVERIFY2(!gone, "the unloaded window is still there after its event");
        QVERIFY(platform->quitRequested());
    }
};

GROMFPAD_QTEST_MAIN(UnloadTest)
#include "UnloadTest.moc"
