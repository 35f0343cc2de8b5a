// The text box under the offscreen platform: key events and input-method commits become the codes the
// Windows build receives, nothing is ever inserted, and the text reads back exactly as assigned.
#include "forms/qt/QtPlatform.hpp"
#include "ui/FrmPad.hpp"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>

#include <memory>

namespace {

// Records what the window reports, and changes nothing: so the codes themselves can be compared.
class Recorder final : public forms::WindowEvents {
public:
    QString codes;
    void resized() override {}
    void keyPress(std::string_view control, char16_t code) override {
        if (control == "Text1") codes.append(QChar(code));
    }
    void click(std::string_view) override {}
    void closeRequested() override {}
};

QString show(const QString& codes) {
    QStringList shown;
    for (QChar unit : codes)
        shown << QString::number(unit.unicode());
    return shown.join(u' ');
}

} // namespace

class TextBoxTest : public QObject {
    Q_OBJECT

    std::unique_ptr<forms::qt::QtPlatform> platform;
    Recorder recorder;
    std::unique_ptr<forms::NativeWindow> window;
    QPlainTextEdit* text1 = nullptr;

private Q_SLOTS:
    void init() {
        platform = std::make_unique<forms::qt::QtPlatform>();
        platform->prepare();
        recorder.codes.clear();
        window = platform->createWindow(ui::FrmPad::design, recorder);
        window->show();
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == "frmPad" && top->isVisible())
                text1 = top->findChild<QPlainTextEdit*>("Text1");
        QVERIFY(text1);
        QVERIFY(QTest::qWaitForWindowActive(text1->window()));
        QVERIFY(text1->hasFocus());
    }

    void cleanup() {
        window.reset();
        platform.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        text1 = nullptr;
    }

    void keyEventsBecomeCodes_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("codes");
        const Qt::KeyboardModifiers none = Qt::NoModifier, shift = Qt::ShiftModifier,
                                    ctrl = Qt::ControlModifier;
        QTest::newRow("letter") << int(Qt::Key_Q) << none << "q"
                                << "q";
        QTest::newRow("Shift capital") << int(Qt::Key_Q) << shift << "Q"
                                       << "Q";
        QTest::newRow("digit") << int(Qt::Key_7) << none << "7"
                               << "7";
        QTest::newRow("space") << int(Qt::Key_Space) << none << " "
                               << " ";
        QTest::newRow("letter outside ASCII") << int(Qt::Key_Adiaeresis) << none << "ä"
                                              << "ä";
        QTest::newRow("one key, two UTF-16 units") << 0 << none << "😀"
                                                   << "😀";
        QTest::newRow("Ctrl+A as X11 sends it") << int(Qt::Key_A) << ctrl << "\x01"
                                                << "\x01";
        QTest::newRow("Ctrl+A with no text") << int(Qt::Key_A) << ctrl << ""
                                             << "\x01";
        QTest::newRow("Ctrl+A with the plain letter") << int(Qt::Key_A) << ctrl << "a"
                                                      << "\x01";
        QTest::newRow("Ctrl+Shift+A") << int(Qt::Key_A) << (ctrl | shift) << "\x01"
                                      << "\x01";
        QTest::newRow("Ctrl+C") << int(Qt::Key_C) << ctrl << "\x03"
                                << "\x03";
        QTest::newRow("Ctrl+H is Backspace") << int(Qt::Key_H) << ctrl << "\b"
                                             << "\b";
        QTest::newRow("Ctrl+M is Enter") << int(Qt::Key_M) << ctrl << ""
                                         << "\r";
        QTest::newRow("Ctrl+Z") << int(Qt::Key_Z) << ctrl << "\x1a"
                                << "\x1a";
        QTest::newRow("Ctrl+[ is Escape") << int(Qt::Key_BracketLeft) << ctrl << "\x1b"
                                          << "\x1b";
        QTest::newRow("Ctrl+digit") << int(Qt::Key_1) << ctrl << "1"
                                    << "";
        QTest::newRow("Return") << int(Qt::Key_Return) << none << "\r"
                                << "\r";
        QTest::newRow("Return with no text") << int(Qt::Key_Return) << none << ""
                                             << "\r";
        QTest::newRow("keypad Enter")
            << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << "\r"
            << "\r";
        QTest::newRow("Ctrl+Enter") << int(Qt::Key_Return) << ctrl << "\r"
                                    << "\n";
        QTest::newRow("Backspace") << int(Qt::Key_Backspace) << none << "\b"
                                   << "\b";
        QTest::newRow("Backspace with no text") << int(Qt::Key_Backspace) << none << ""
                                                << "\b";
        QTest::newRow("Tab") << int(Qt::Key_Tab) << none << "\t"
                             << "\t";
        QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << shift << ""
                                   << "\t";
        QTest::newRow("Escape") << int(Qt::Key_Escape) << none << "\x1b"
                                << "\x1b";
        QTest::newRow("Delete as X11 sends it") << int(Qt::Key_Delete) << none << "\x7f"
                                                << "";
        QTest::newRow("arrow") << int(Qt::Key_Left) << none << ""
                               << "";
        QTest::newRow("Ctrl+Home") << int(Qt::Key_Home) << ctrl << ""
                                   << "";
        QTest::newRow("Shift+Ctrl+End") << int(Qt::Key_End) << (ctrl | shift) << ""
                                        << "";
        QTest::newRow("F1") << int(Qt::Key_F1) << none << ""
                            << "";
        QTest::newRow("lone Shift") << int(Qt::Key_Shift) << shift << ""
                                    << "";
        QTest::newRow("Alt+Q belongs to the menu")
            << int(Qt::Key_Q) << Qt::KeyboardModifiers(Qt::AltModifier) << "q"
            << "";
    }

    void keyEventsBecomeCodes() {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, text);
        QFETCH(QString, codes);
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QApplication::sendEvent(text1, &press);
        QApplication::sendEvent(text1, &release);
        QCOMPARE(show(recorder.codes), show(codes));
        QCOMPARE(text1->toPlainText(), QString());
        QVERIFY(window->controlText("Text1").empty());
        QVERIFY2(text1->hasFocus(), "the key took the focus away from the text box");
    }

    void inputMethodCommitsBecomeCodes_data() {
        QTest::addColumn<QString>("preedit");
        QTest::addColumn<QString>("commit");
        QTest::newRow("dead key composition") << ""
                                              << "é";
        QTest::newRow("emoji, two UTF-16 units") << ""
                                                 << "😀";
        QTest::newRow("a word at once") << ""
                                        << "日本";
        QTest::newRow("composition still open") << "e"
                                                << "";
    }

    void inputMethodCommitsBecomeCodes() {
        QFETCH(QString, preedit);
        QFETCH(QString, commit);
        QVERIFY(text1->inputMethodQuery(Qt::ImEnabled).toBool());
        QInputMethodEvent event(preedit, {});
        event.setCommitString(commit);
        QApplication::sendEvent(text1, &event);
        QCOMPARE(show(recorder.codes), show(commit));
        QCOMPARE(text1->toPlainText(), QString());
        QVERIFY(window->controlText("Text1").empty());
    }

    void navigationAndCopyStillWork() {
        window->setControlText("Text1", u"gromf\r\ngromf");
        QCOMPARE(text1->textCursor().position(), 11);
        QTest::keyClick(text1, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(text1->textCursor().position(), 0);
        QTest::keyClick(text1, Qt::Key_End, Qt::ShiftModifier);
        QCOMPARE(text1->textCursor().selectedText(), QString("gromf"));
        QGuiApplication::clipboard()->clear();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, "\x03");
        QApplication::sendEvent(text1, &press);
        QCOMPARE(show(recorder.codes), show("\x03"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("gromf"));
        QTest::keyClick(text1, Qt::Key_Right);
        QCOMPARE(text1->textCursor().position(), 5);
        QCOMPARE(show(recorder.codes), show("\x03"));
    }

    void nothingEditsTheText() {
        window->setControlText("Text1", u"gromf");
        QGuiApplication::clipboard()->setText("pasted");
        QTest::keyClick(text1, Qt::Key_A, Qt::ControlModifier); // select all, and code 1
        QTest::keyClick(text1, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(text1, Qt::Key_X, Qt::ControlModifier);
        QTest::keyClick(text1, Qt::Key_Delete);
        QTest::keyClick(text1, Qt::Key_Insert, Qt::ShiftModifier);
        QTest::mouseClick(text1->viewport(), Qt::MiddleButton);
        QCOMPARE(text1->toPlainText(), QString("gromf"));
        QVERIFY(window->controlText("Text1") == u"gromf");

        // The context menu offers what a locked box allows: copying and selecting.
        std::unique_ptr<QMenu> menu(text1->createStandardContextMenu());
        QStringList offered;
        for (QAction* action : menu->actions())
            if (!action->isSeparator()) offered << action->objectName();
        QCOMPARE(offered, (QStringList{"edit-copy", "select-all"}));
    }

    void textReadsBackAsAssigned_data() {
        QTest::addColumn<QStringList>("assignments");
        QTest::addColumn<QString>("shown");
        QTest::newRow("CR LF") << QStringList{"gr\r\nom"} << "gr\nom";
        QTest::newRow("lone CR") << QStringList{"gr\rom"} << "gr\nom";
        QTest::newRow("lone LF") << QStringList{"gr\nom"} << "gr\nom";
        QTest::newRow("growing by one") << QStringList{"g", "gr", "gro"} << "gro";
        QTest::newRow("CR, then its LF, then more") << QStringList{"ab\r", "ab\r\n", "ab\r\nc"} << "ab\nc";
        QTest::newRow("taken back across a CR LF")
            << QStringList{"ab\r\nc", "ab\r\n", "ab\r", "ab", "a"} << "a";
        QTest::newRow("CR LF CR, then LF") << QStringList{"\r\n\r", "\r\n\r\n"} << "\n\n";
        QTest::newRow("replaced whole") << QStringList{"gromf", "xy\r\nz"} << "xy\nz";
        QTest::newRow("emptied") << QStringList{"ab\r\n", ""} << "";
        QTest::newRow("many lines at once")
            << QStringList{"a\r\nb\r\nc\r\n", "a\r\nb\r\nc\r\nd"} << "a\nb\nc\nd";
    }

    void textReadsBackAsAssigned() {
        QFETCH(QStringList, assignments);
        QFETCH(QString, shown);
        for (const QString& assigned : assignments) {
            window->setControlText("Text1", assigned.toStdU16String());
            QCOMPARE(show(QString::fromStdU16String(window->controlText("Text1"))), show(assigned));
            QVERIFY2(text1->textCursor().atEnd(), "the caret is not at the end");
        }
        QCOMPARE(text1->toPlainText(), shown);
        QCOMPARE(text1->blockCount(), int(shown.count(u'\n')) + 1);
    }

    // The box keeps a caret at the end where it is; one the user moved or a selection must still go.
    void caretReturnsToTheEnd_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("next");
        const int ctrl = int(Qt::ControlModifier), shiftCtrl = int(Qt::ShiftModifier | Qt::ControlModifier);
        QTest::newRow("moved to the start, then grown") << int(Qt::Key_Home) << ctrl << "gromf!";
        QTest::newRow("moved to the start, then shrunk") << int(Qt::Key_Home) << ctrl << "grom";
        QTest::newRow("all selected, then grown") << int(Qt::Key_Home) << shiftCtrl << "gromf!";
        QTest::newRow("all selected, then shrunk") << int(Qt::Key_Home) << shiftCtrl << "grom";
        QTest::newRow("moved to the start, then replaced") << int(Qt::Key_Home) << ctrl << "xy";
    }

    void caretReturnsToTheEnd() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, next);
        window->setControlText("Text1", u"gromf");
        QTest::keyClick(text1, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY(!text1->textCursor().atEnd() || text1->textCursor().hasSelection());
        window->setControlText("Text1", next.toStdU16String());
        QVERIFY2(text1->textCursor().atEnd(), "the caret is not at the end");
        QVERIFY2(!text1->textCursor().hasSelection(), "a selection is left");
    }

    void longTextKeepsCaretInView() {
        std::u16string text;
        for (int line = 0; line < 200; ++line) {
            text +=
                u"gromf! gromf! gromf! gromf! gromf! gromf! gromf! gromf! gromf! gromf! gromf! gromf!\r\n";
            window->setControlText("Text1", text);
        }
        text += u"g";
        window->setControlText("Text1", text);
        const QRect caret = text1->cursorRect();
        QVERIFY2(text1->viewport()->rect().contains(caret), "the caret is scrolled out of view");
    }
};

QTEST_MAIN(TextBoxTest)
#include "TextBoxTest.moc"
