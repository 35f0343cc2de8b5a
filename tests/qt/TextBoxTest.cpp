// The text box under the offscreen platform: key events and input-method commits become the codes the
// Windows build receives, nothing is ever inserted, the text reads back exactly as assigned, and the keys,
// mouse, wheel and scroll bars move the caret, the selection and the view.
#include "forms/qt/TextBox.hpp"
#include "BackendTestMain.hpp"
#include "forms/qt/QtPlatform.hpp"
#include "ui/FrmPad.hpp"
#include "ui/Identity.hpp"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPalette>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

#include <cstdlib>

#include <memory>

namespace {

// The window and its events name a control by its index in the form's design, so both the
// assignments to the text box and the Recorder's filter go through this lookup instead of a fixed
// number.
std::size_t text1Index() { return forms::controlIndex(ui::FrmPad::design, "Text1"); }

// Records what the window reports, and changes nothing: so the codes themselves can be compared.
class Recorder final : public forms::WindowEvents {
public:
    // Grows by one UTF-16 unit per reported key press and is never emptied here; init() clears it
    // between tests.
    QString codes;
    void resized() override {}
    void keyPress(std::size_t control, char16_t code) override {
        // A character outside the Basic Multilingual Plane needs two calls, one per surrogate, so
        // an emoji leaves two entries. Codes reported for other controls are dropped.
        if (control == text1Index()) codes.append(QChar(code));
    }
    void click(std::string_view) override {}
    void closeRequested() override {}
};

// Finds a menu item by object name, which does not depend on the wording shown to the user. A name
// that is not found ends the run through qFatal, so callers dereference the result without a null
// check.
QAction* action(const QMenu& menu, const char* name) {
    for (QAction* action : menu.actions())
        if (action->objectName() == QLatin1String(name)) return action;
    qFatal("no menu item %s", name);
}

// Turns the codes into decimal numbers, so that control characters can be read in a failure
// message and compared without ambiguity: "\r" becomes "13", the emoji 😀 becomes "55357 56832",
// and no codes give an empty string.
QString show(const QString& codes) {
    QStringList shown;
    for (QChar unit : codes)
        shown << QString::number(unit.unicode());
    return shown.join(u' ');
}

} // namespace

// Qt Test calls init() before and cleanup() after each test function, and again for each data row,
// so a test starts with a new window, an empty box and no recorded codes. The helpers stand among
// the slots too, but are not run as tests, because Qt Test takes only slots that return void and
// have no parameters.
class TextBoxTest : public QObject {
    Q_OBJECT

    std::unique_ptr<forms::qt::QtPlatform> platform;
    // Handed to createWindow() by reference, so it must outlive the window. Being declared before
    // the window, it is destroyed after it.
    Recorder recorder;
    std::unique_ptr<forms::NativeWindow> window;
    // Not owned: it points into the widget tree of the window and is valid only between init() and
    // cleanup().
    forms::qt::TextBox* text1 = nullptr;

private Q_SLOTS:
    // The order matters: the platform is prepared before it creates a window, the window is shown
    // before it is searched for, and it must be active before the focus can be checked.
    void init() {
        platform = std::make_unique<forms::qt::QtPlatform>(ui::identity);
        platform->prepare();
        // The recorder is a member that lives on from test to test, so codes left by the previous
        // test would otherwise be counted in this one.
        recorder.codes.clear();
        window = platform->createWindow(ui::FrmPad::design, recorder);
        window->show();
        // The window interface gives no access to its widgets, so the box is looked up by object
        // name among Qt's top-level widgets. A hidden window of the same name is passed over.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == "frmPad" && top->isVisible())
                text1 = top->findChild<forms::qt::TextBox*>("Text1");
        // Stays null if the loop finds nothing; the check has to come before the pointer is used
        // in the next two lines.
        QVERIFY(text1);
        // A widget has the keyboard focus only while its window is active, and activation arrives
        // through the event loop, hence the wait before hasFocus().
        QVERIFY(QTest::qWaitForWindowActive(text1->window()));
        QVERIFY(text1->hasFocus());
    }

    // Releases things in the reverse order of init(): the window goes before the platform that
    // created it.
    void cleanup() {
        window.reset();
        platform.reset();
        // Objects given to deleteLater() are deleted only when their event is delivered.
        // Delivering these events now keeps widgets of this test from lasting into the next one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        text1 = nullptr;
    }

    // The selection as the program's own text holds it, with CR LF kept as two units. QChar and
    // char16_t are both 16 bits wide, and the QString constructor copies the units, so the local
    // string may end with the function.
    QString selected() const {
        const std::u16string text = text1->view().selectedText();
        return QString(reinterpret_cast<const QChar*>(text.data()), qsizetype(text.size()));
    }

    // The middle of the character at `position`, in the viewport.
    QPoint at(std::size_t position) const { return text1->characterRect(position).center(); }
    // A point one pixel inside the character's left edge, halfway down its line. The nearest caret
    // place is then the one before the character, so a press at leftOf(2) sets the caret to 2.
    QPoint leftOf(std::size_t position) const {
        const QRect rect = text1->characterRect(position);
        return {rect.left() + 1, rect.center().y()};
    }

    // Sends one mouse event straight to the viewport, which also allows points outside it, as in
    // the drag past the edge. `buttons` is the state after the event, so a release passes
    // NoButton.
    void mouse(QEvent::Type type, QPoint point, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Qt names the button that caused a press or release; a move is caused by none, and the
        // held button shows only in `buttons`.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, point, text1->viewport()->mapToGlobal(point), button, buttons, modifiers);
        QApplication::sendEvent(text1->viewport(), &event);
    }

    // The first three columns are what the Qt event carries, the last is what the window must
    // report. The same key appears with different texts, because platforms differ in the text they
    // attach; an empty last column means that nothing is reported.
    void keyEventsBecomeCodes_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("codes");
        // Held as KeyboardModifiers because a row's value must have exactly the column's type. A
        // bare Qt::AltModifier is of the enum type instead, which is why some rows below convert
        // it explicitly.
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
        // The text is one surrogate pair and must arrive as two codes, 55357 and then 56832, in
        // that order. There is no key code to go by, so the text alone decides.
        QTest::newRow("one key, two UTF-16 units") << 0 << none << "😀"
                                                   << "😀";
        QTest::newRow("Ctrl+A as X11 sends it") << int(Qt::Key_A) << ctrl << "\x01"
                                                << "\x01";
        // With no text the code has to come from the key: A is 65, and 65 - 64 = 1. The rows
        // before and after it expect the same 1 whatever the text says.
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
        // M is the thirteenth letter, so Ctrl+M makes 13, the same code as Return. H likewise
        // makes 8, the code of Backspace.
        QTest::newRow("Ctrl+M is Enter") << int(Qt::Key_M) << ctrl << ""
                                         << "\r";
        QTest::newRow("Ctrl+Z") << int(Qt::Key_Z) << ctrl << "\x1a"
                                << "\x1a";
        // The rule reaches beyond the letters: '[' is 91, and 91 - 64 = 27, the code of Escape.
        QTest::newRow("Ctrl+[ is Escape") << int(Qt::Key_BracketLeft) << ctrl << "\x1b"
                                          << "\x1b";
        // The event does carry the text "1", yet nothing may be reported while Ctrl is held. The
        // same digit from the keypad, further down, is reported.
        QTest::newRow("Ctrl+digit") << int(Qt::Key_1) << ctrl << "1"
                                    << "";
        // X11 gives some Ctrl keys a control character that Windows' keyboards do not make.
        QTest::newRow("Ctrl+2 as X11 sends it") << int(Qt::Key_2) << ctrl << QString(QChar(u'\0')) << "";
        // Same text as in the Ctrl+Shift+6 row below, but another result: here the key is 6, which
        // makes no control character, so the text has to be ignored.
        QTest::newRow("Ctrl+6 as X11 sends it") << int(Qt::Key_6) << ctrl << "\x1e"
                                                << "";
        QTest::newRow("Ctrl+/ as X11 sends it") << int(Qt::Key_Slash) << ctrl << "\x1f"
                                                << "";
        // The key is '^', 94, and 94 - 64 = 30, which is the expected 0x1e.
        QTest::newRow("Ctrl+Shift+6 is Ctrl+^") << int(Qt::Key_AsciiCircum) << (ctrl | shift) << "\x1e"
                                                << "\x1e";
        // Alt held together with Ctrl suppresses the control character, even though the text
        // contains it.
        QTest::newRow("Ctrl+Alt+B") << int(Qt::Key_B) << (ctrl | Qt::AltModifier) << "\x02"
                                    << "";
        QTest::newRow("Ctrl+keypad digit")
            << int(Qt::Key_1) << (ctrl | Qt::KeypadModifier) << "1"
            << "1";
        QTest::newRow("Return") << int(Qt::Key_Return) << none << "\r"
                                << "\r";
        QTest::newRow("Return with no text") << int(Qt::Key_Return) << none << ""
                                             << "\r";
        QTest::newRow("keypad Enter")
            << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << "\r"
            << "\r";
        // Ctrl turns Enter's 13 into 10. Adding Alt or Shift to it, as in the next two rows,
        // leaves nothing to report.
        QTest::newRow("Ctrl+Enter") << int(Qt::Key_Return) << ctrl << "\r"
                                    << "\n";
        QTest::newRow("Ctrl+Alt+Enter") << int(Qt::Key_Return) << (ctrl | Qt::AltModifier) << "\r"
                                        << "";
        QTest::newRow("Ctrl+Shift+Enter") << int(Qt::Key_Return) << (ctrl | shift) << "\r"
                                          << "";
        QTest::newRow("Backspace") << int(Qt::Key_Backspace) << none << "\b"
                                   << "\b";
        QTest::newRow("Backspace with no text") << int(Qt::Key_Backspace) << none << ""
                                                << "\b";
        QTest::newRow("Shift+Backspace") << int(Qt::Key_Backspace) << shift << "\b"
                                         << "\b";
        QTest::newRow("Ctrl+Alt+Backspace") << int(Qt::Key_Backspace) << (ctrl | Qt::AltModifier) << "\b"
                                            << "";
        QTest::newRow("Tab") << int(Qt::Key_Tab) << none << "\t"
                             << "\t";
        // Qt reports Shift+Tab as a key of its own, Backtab, here with no text; it must still give
        // 9, the code of Tab, and must not move the focus.
        QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << shift << ""
                                   << "\t";
        QTest::newRow("Escape") << int(Qt::Key_Escape) << none << "\x1b"
                                << "\x1b";
        // The text 0x7f must not pass through as a character: Delete reports nothing.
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
        // Alt+letter is how a menu is opened from the keyboard, so the "q" in the text is not a
        // typed character.
        QTest::newRow("Alt+Q belongs to the menu")
            << int(Qt::Key_Q) << Qt::KeyboardModifiers(Qt::AltModifier) << "q"
            << "";
    }

    // Sends the events straight to the box and compares the codes. The recorder assigns nothing
    // back, so any text found in the box afterwards could only have been inserted by the box
    // itself.
    void keyEventsBecomeCodes() {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, text);
        QFETCH(QString, codes);
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        // The release carries the same text as the press; if it were reported too, the codes would
        // appear twice.
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QApplication::sendEvent(text1, &press);
        QApplication::sendEvent(text1, &release);
        QCOMPARE(show(recorder.codes), show(codes));
        QCOMPARE(text1->shownText(), QString());
        QVERIFY(text1->text().empty());
        // Matters most for Tab and Shift+Tab, which by default move the focus on to another
        // widget.
        QVERIFY2(text1->hasFocus(), "the key took the focus away from the text box");
    }

    // Each row is one input-method event. Only committed text is reported, unit by unit: "日本"
    // gives 26085 and 26412. Text still being composed, as in the last row, gives nothing.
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
        // Qt offers input-method events only to a widget that answers yes to this query, so
        // without it real compositions would not reach the box, although the event sent directly
        // below would.
        QVERIFY(text1->inputMethodQuery(Qt::ImEnabled).toBool());
        QInputMethodEvent event(preedit, {});
        event.setCommitString(commit);
        QApplication::sendEvent(text1, &event);
        QCOMPARE(show(recorder.codes), show(commit));
        QCOMPARE(text1->shownText(), QString());
        QVERIFY(text1->text().empty());
    }

    void navigationAndCopyStillWork() {
        window->setTextBoxText(text1Index(), u"gromf\r\ngromf");
        // Five letters, CR LF and five letters make 12 units, and assigning a text puts the caret
        // at its end.
        QCOMPARE(int(text1->view().active()), 12);
        QTest::keyClick(text1, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(int(text1->view().active()), 0);
        QTest::keyClick(text1, Qt::Key_End, Qt::ShiftModifier);
        QCOMPARE(selected(), QString("gromf"));
        // Emptied first, so that a match below can come only from this Ctrl+C and not from earlier
        // content.
        QGuiApplication::clipboard()->clear();
        // One key press has two effects, both checked: the window is told code 3, and the box
        // copies the selection.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, "\x03");
        QApplication::sendEvent(text1, &press);
        QCOMPARE(show(recorder.codes), show("\x03"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("gromf"));
        QTest::keyClick(text1, Qt::Key_Right);
        // With 0 to 5 selected, Right only drops the selection and leaves the caret at its right
        // end, 5. It does not step on past the line break.
        QCOMPARE(int(text1->view().active()), 5);
        QCOMPARE(show(recorder.codes), show("\x03"));
    }

    // Tries the usual ways of changing a text box, with something on the clipboard to paste and
    // everything selected to cut or delete, so that an edit slipping through would show.
    void nothingEditsTheText() {
        window->setTextBoxText(text1Index(), u"gromf");
        QGuiApplication::clipboard()->setText("pasted");
        QTest::keyClick(text1, Qt::Key_A, Qt::ControlModifier); // select all, and code 1
        QTest::keyClick(text1, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(text1, Qt::Key_X, Qt::ControlModifier);
        QTest::keyClick(text1, Qt::Key_Delete);
        QTest::keyClick(text1, Qt::Key_Insert, Qt::ShiftModifier);
        // On X11 the middle button normally pastes the mouse selection.
        QTest::mouseClick(text1->viewport(), Qt::MiddleButton);
        QCOMPARE(text1->shownText(), QString("gromf"));
        QVERIFY(text1->text() == u"gromf");

        // The context menu offers what a locked box allows, copying and selecting; editing is shown disabled.
        std::unique_ptr<QMenu> menu = text1->createContextMenu();
        // `shown` takes the items in menu order, `offered` only the enabled ones; separators have
        // no part in either.
        QStringList offered, shown;
        for (QAction* action : menu->actions()) {
            if (action->isSeparator()) continue;
            shown << action->objectName();
            if (action->isEnabled()) offered << action->objectName();
        }
        // Copy is enabled only while something is selected, so this also shows that the selection
        // made by Ctrl+A outlived all the attempts above.
        QCOMPARE(offered, (QStringList{"edit-copy", "select-all"}));
        QCOMPARE(shown, (QStringList{"edit-undo", "edit-redo", "edit-cut", "edit-copy", "edit-paste",
                                     "edit-delete", "select-all"}));
    }

    void contextMenuSelectsAndCopies() {
        window->setTextBoxText(text1Index(), u"gromf\r\ngr");
        QGuiApplication::clipboard()->clear();
        std::unique_ptr<QMenu> menu = text1->createContextMenu();
        QVERIFY2(!action(*menu, "edit-copy")->isEnabled(), "Copy is offered with nothing selected");
        action(*menu, "select-all")->trigger();
        QCOMPARE(selected(), QString("gromf\r\ngr"));
        // The first menu was built while nothing was selected and had Copy disabled, so a new one
        // is built for the new selection; the assignment deletes the old menu.
        menu = text1->createContextMenu();
        action(*menu, "edit-copy")->trigger();
        // Other programs take the text with Linux's line breaks; the program's own text keeps its CR LF.
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("gromf\ngr"));
        // Home goes to the start of a line, and both lines begin with 'g', so Shift+Right selects
        // exactly that letter.
        QTest::keyClick(text1, Qt::Key_Home);
        QTest::keyClick(text1, Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(text1, Qt::Key_Insert, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("g"));
        // Neither the menu commands nor Ctrl+Insert count as typing: nothing may have been
        // reported.
        QCOMPARE(show(recorder.codes), show(""));
    }

    // Each list is assigned in order to the same box. Many steps add or remove only a little at
    // the end, some of them cutting through a CR LF pair, where a box that updates just the
    // changed tail could miscount lines.
    void textReadsBackAsAssigned_data() {
        QTest::addColumn<QStringList>("assignments");
        QTest::addColumn<QString>("shown");
        QTest::newRow("CR LF") << QStringList{"gr\r\nom"} << "gr\nom";
        QTest::newRow("lone CR") << QStringList{"gr\rom"} << "gr\nom";
        QTest::newRow("lone LF") << QStringList{"gr\nom"} << "gr\nom";
        QTest::newRow("growing by one") << QStringList{"g", "gr", "gro"} << "gro";
        // After "ab\r" the CR alone is a line break. The LF that follows joins it, so there must
        // still be one break and not two.
        QTest::newRow("CR, then its LF, then more") << QStringList{"ab\r", "ab\r\n", "ab\r\nc"} << "ab\nc";
        QTest::newRow("taken back across a CR LF")
            << QStringList{"ab\r\nc", "ab\r\n", "ab\r", "ab", "a"} << "a";
        // "\r\n\r" has two breaks; the added LF completes the second pair and must not open a
        // third.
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
            // The assignment returns the text that is kept, which must equal the assigned one unit
            // for unit, so CR, LF and CR LF stay distinct there although all are shown as one
            // "\n".
            const text::Text& kept = window->setTextBoxText(text1Index(), assigned.toStdU16String());
            QCOMPARE(show(QString::fromStdU16String(kept.str())), show(assigned));
            QVERIFY2((text1->view().active() == text1->text().size()), "the caret is not at the end");
        }
        QCOMPARE(text1->shownText(), shown);
        // The line after the last break counts even when empty: "\n\n" makes 3 lines and an empty
        // text makes 1.
        QCOMPARE(int(text1->view().lineCount()), int(shown.count(u'\n')) + 1);
    }

    // The box keeps a caret at the end where it is; one the user moved or a selection must still go.
    void caretReturnsToTheEnd_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("next");
        const int ctrl = int(Qt::ControlModifier), shiftCtrl = int(Qt::ShiftModifier | Qt::ControlModifier);
        QTest::newRow("moved to the start, then grown") << int(Qt::Key_Home) << ctrl << "gromf!";
        QTest::newRow("moved to the start, then shrunk") << int(Qt::Key_Home) << ctrl << "grom";
        // Shift+Ctrl+Home selects from the end back to the start: anchor 5, caret 0.
        QTest::newRow("all selected, then grown") << int(Qt::Key_Home) << shiftCtrl << "gromf!";
        QTest::newRow("all selected, then shrunk") << int(Qt::Key_Home) << shiftCtrl << "grom";
        QTest::newRow("moved to the start, then replaced") << int(Qt::Key_Home) << ctrl << "xy";
    }

    void caretReturnsToTheEnd() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, next);
        window->setTextBoxText(text1Index(), u"gromf");
        QTest::keyClick(text1, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // Makes sure the key really moved the caret or selected something; otherwise the checks
        // after the assignment would hold trivially.
        QVERIFY(!(text1->view().active() == text1->text().size()) || text1->view().hasSelection());
        // The new text extends, shortens or replaces "gromf". In all three cases the caret must go
        // to the new end and the selection must vanish.
        window->setTextBoxText(text1Index(), next.toStdU16String());
        QVERIFY2((text1->view().active() == text1->text().size()), "the caret is not at the end");
        QVERIFY2(!text1->view().hasSelection(), "a selection is left");
    }

    // Builds the text a line at a time, as a program that appends output would, so the view has to
    // follow the caret through 200 growing assignments and not just one.
    void longTextKeepsCaretInView() {
        std::u16string text;
        for (int line = 0; line < 200; ++line) {
            text +=
                u"gromf! gromf! gromf! gromf! gromf! gromf! gromf! gromf! gromf! gromf! gromf! gromf!\r\n";
            window->setTextBoxText(text1Index(), text);
        }
        text += u"g";
        window->setTextBoxText(text1Index(), text);
        // The whole caret rectangle must lie inside the viewport, so the view has to be right both
        // downwards and across.
        const QRect caret = text1->caretRect();
        QVERIFY2(text1->viewport()->rect().contains(caret), "the caret is scrolled out of view");
    }

    void keysMoveAndSelect_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("anchor");
        QTest::addColumn<int>("active");
        const int none = 0, shift = int(Qt::ShiftModifier), ctrl = int(Qt::ControlModifier),
                  shiftCtrl = shift | ctrl;
        // From the end of "gromf! gromf\r\ngromf! gromf! gr", 30 units.
        QTest::newRow("Left") << int(Qt::Key_Left) << none << 29 << 29;
        QTest::newRow("Shift+Left") << int(Qt::Key_Left) << shift << 30 << 29;
        // Goes to the start of the word the caret is in or behind, here the "gr" at 28.
        QTest::newRow("Ctrl+Left, a word") << int(Qt::Key_Left) << ctrl << 28 << 28;
        QTest::newRow("Shift+Ctrl+Left") << int(Qt::Key_Left) << shiftCtrl << 30 << 28;
        QTest::newRow("Home") << int(Qt::Key_Home) << none << 14 << 14;
        QTest::newRow("Shift+Home") << int(Qt::Key_Home) << shift << 30 << 14;
        QTest::newRow("Ctrl+Home") << int(Qt::Key_Home) << ctrl << 0 << 0;
        QTest::newRow("Shift+Ctrl+Home") << int(Qt::Key_Home) << shiftCtrl << 30 << 0;
        // The caret is 16 units into the second line, but the first has only 12, so it stops at
        // 12, before the CR LF.
        QTest::newRow("Up, to the shorter line's end") << int(Qt::Key_Up) << none << 12 << 12;
        QTest::newRow("Shift+Up") << int(Qt::Key_Up) << shift << 30 << 12;
        // There is only one line above, so a page up goes no further than Up does.
        QTest::newRow("Page Up") << int(Qt::Key_PageUp) << none << 12 << 12;
        QTest::newRow("Shift+Page Up") << int(Qt::Key_PageUp) << shift << 30 << 12;
        QTest::newRow("Right at the end") << int(Qt::Key_Right) << none << 30 << 30;
        // Even with Shift held, a key that cannot move the caret must not create a selection:
        // anchor and caret both stay at 30.
        QTest::newRow("End at the end") << int(Qt::Key_End) << shiftCtrl << 30 << 30;
    }

    void keysMoveAndSelect() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, anchor);
        QFETCH(int, active);
        window->setTextBoxText(text1Index(), u"gromf! gromf\r\ngromf! gromf! gr");
        QTest::keyClick(text1, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // The anchor is where a selection began and the active end is the caret; when they are
        // equal, nothing is selected.
        QCOMPARE(int(text1->view().anchor()), anchor);
        QCOMPARE(int(text1->view().active()), active);
        QCOMPARE(show(recorder.codes), show(""));
    }

    void keysComeBackFromTheStart_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("anchor");
        QTest::addColumn<int>("active");
        const int none = 0, shift = int(Qt::ShiftModifier), ctrl = int(Qt::ControlModifier);
        QTest::newRow("Right") << int(Qt::Key_Right) << none << 1 << 1;
        // Goes to the start of the next word, past the "!" and the space: from 0 to 7.
        QTest::newRow("Ctrl+Right, a word") << int(Qt::Key_Right) << ctrl << 7 << 7;
        QTest::newRow("Shift+End") << int(Qt::Key_End) << shift << 0 << 12;
        // From column 0 the caret lands on the second line's start, 14; the CR LF at 12 and 13 is
        // passed as a whole.
        QTest::newRow("Down") << int(Qt::Key_Down) << none << 14 << 14;
        QTest::newRow("Shift+Page Down") << int(Qt::Key_PageDown) << shift << 0 << 14;
        QTest::newRow("Ctrl+End") << int(Qt::Key_End) << ctrl << 30 << 30;
    }

    void keysComeBackFromTheStart() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, anchor);
        QFETCH(int, active);
        window->setTextBoxText(text1Index(), u"gromf! gromf\r\ngromf! gromf! gr");
        // Assigning the text left the caret at the end, so it is brought to 0 first; the rows'
        // expected positions count from there.
        QTest::keyClick(text1, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(text1, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(int(text1->view().anchor()), anchor);
        QCOMPARE(int(text1->view().active()), active);
    }

    void longLineEndsInView() {
        std::u16string text;
        for (int i = 0; i < 2000; ++i) {
            // Takes the seven characters in turn, so the line grows by one unit per assignment and
            // the remainder never reaches the literal's terminating null.
            text += u"gromf! "[i % 7];
            window->setTextBoxText(text1Index(), text);
        }
        QScrollBar* across = text1->horizontalScrollBar();
        QVERIFY2(across->maximum() > 0, "a line of 2 000 characters does not scroll");
        // The caret stands at the end of the only line, so the view must be scrolled as far right
        // as it goes.
        QCOMPARE(across->value(), across->maximum());
        const QRect caret = text1->caretRect();
        QVERIFY2(text1->viewport()->rect().contains(caret),
                 qPrintable(QString("caret at %1,%2, viewport %3 x %4")
                                .arg(caret.x())
                                .arg(caret.y())
                                .arg(text1->viewport()->width())
                                .arg(text1->viewport()->height())));
    }

    // Dragging selects from where the button went down to where it is let go; Ctrl+C then copies exactly
    // that.
    void dragSelectsAndCtrlCCopiesIt() {
        window->setTextBoxText(text1Index(), u"gromf! gromf\r\ngromf! gromf! gr");
        // Unit 2 is the first 'o'; unit 17 is 14 + 3, the 'm' of the second line. The selection
        // therefore covers units 2 to 16, including the line break. The move by way of 5 makes it
        // grow in two steps.
        mouse(QEvent::MouseButtonPress, leftOf(2), Qt::LeftButton);
        mouse(QEvent::MouseMove, leftOf(5), Qt::LeftButton);
        mouse(QEvent::MouseMove, leftOf(17), Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, leftOf(17), Qt::NoButton);
        QCOMPARE(selected(), QString("omf! gromf\r\ngro"));
        // Without an argument, clear() empties only the ordinary clipboard. The mouse selection,
        // which not every platform has, keeps the dragged text and is compared next.
        QGuiApplication::clipboard()->clear();
        if (QGuiApplication::clipboard()->supportsSelection())
            QCOMPARE(QGuiApplication::clipboard()->text(QClipboard::Selection), QString("omf! gromf\ngro"));
        QKeyEvent press(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, "\x03");
        QApplication::sendEvent(text1, &press);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("omf! gromf\ngro"));
        QCOMPARE(show(recorder.codes), show("\x03"));
    }

    void clicksPlaceTheCaretAndSelect_data() {
        QTest::addColumn<bool>("doubleClick");
        QTest::addColumn<bool>("shiftClick");
        QTest::addColumn<int>("anchor");
        QTest::addColumn<int>("active");
        // At the middle of the 'r' of the second "gromf!" on the first line.
        QTest::newRow("a click: the nearest edge") << false << false << 9 << 9;
        // The word is units 7 to 11, so the anchor goes before it and the caret behind it, to 12.
        QTest::newRow("a double click: the word") << true << false << 7 << 12;
        // The assignment left the caret at 30. That stays the anchor, and only the active end
        // moves to the click.
        QTest::newRow("Shift+click: from the caret") << false << true << 30 << 9;
    }

    void clicksPlaceTheCaretAndSelect() {
        QFETCH(bool, doubleClick);
        QFETCH(bool, shiftClick);
        QFETCH(int, anchor);
        QFETCH(int, active);
        window->setTextBoxText(text1Index(), u"gromf! gromf\r\ngromf! gromf! gr");
        // Just right of the middle of 'r', so that the nearest edge is its right one.
        const QPoint point = at(8) + QPoint(1, 0);
        const Qt::KeyboardModifiers modifiers = shiftClick ? Qt::ShiftModifier : Qt::NoModifier;
        if (doubleClick)
            QTest::mouseDClick(text1->viewport(), Qt::LeftButton, modifiers, point);
        else
            QTest::mouseClick(text1->viewport(), Qt::LeftButton, modifiers, point);
        QCOMPARE(int(text1->view().anchor()), anchor);
        QCOMPARE(int(text1->view().active()), active);
        QVERIFY(text1->hasFocus());
    }

    // `delta` is the wheel's angle, where 120 is one notch and negative values turn towards the
    // end of the text. `lines` is the distance for a setting of three lines per notch.
    void wheelAndBarsScroll_data() {
        QTest::addColumn<QPoint>("delta");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("across");
        QTest::newRow("a notch down") << QPoint(0, -120) << Qt::KeyboardModifiers() << 3 << false;
        QTest::newRow("two half notches down")
            << QPoint(0, -60) << Qt::KeyboardModifiers() << 3 << false; // sent twice, see below
        QTest::newRow("a notch sideways to the right")
            << QPoint(-120, 0) << Qt::KeyboardModifiers() << 0 << true;
        QTest::newRow("Shift and a notch down: across")
            << QPoint(0, -120) << Qt::KeyboardModifiers(Qt::ShiftModifier) << 0 << true;
    }

    void wheelAndBarsScroll() {
        QFETCH(QPoint, delta);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(int, lines);
        QFETCH(bool, across);
        std::u16string text;
        for (int line = 0; line < 100; ++line)
            text +=
                u"gromf! gromf! gromf! gromf! gromf! gromf! gromf! gromf! gromf! gromf! gromf! gromf!\r\n";
        window->setTextBoxText(text1Index(), text);
        // Assigning the text scrolled the view down to the caret; the scrolling is measured from
        // the top left corner.
        QTest::keyClick(text1, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(int(text1->view().firstVisibleLine()), 0);
        QCOMPARE(text1->view().scrollX(), 0);
        const QPoint point = text1->viewport()->rect().center();
        // One of the two components is 0, so the sum is the other one. A turn of 60 is sent twice:
        // the box must add the halves up to one notch rather than lose them in rounding.
        const int notches = std::abs(delta.x() + delta.y()) < 120 ? 2 : 1;
        for (int i = 0; i < notches; ++i) {
            // The empty argument is the pixel delta, so the box has only the angle to go by.
            QWheelEvent wheel(point, text1->viewport()->mapToGlobal(point), {}, delta, Qt::NoButton,
                              modifiers, Qt::NoScrollPhase, false);
            QApplication::sendEvent(text1->viewport(), &wheel);
        }
        // Scales the row's distance to the user's setting: with five lines per notch, 3 * 5 / 3 =
        // 5; the sideways rows stay at 0.
        QCOMPARE(int(text1->view().firstVisibleLine()), lines * QApplication::wheelScrollLines() / 3);
        // The vertical bar counts in lines, so its value is the number of the first visible line.
        // Both bars must follow when the view is moved by other means.
        QCOMPARE(text1->verticalScrollBar()->value(), int(text1->view().firstVisibleLine()));
        QCOMPARE(text1->view().scrollX() > 0, across);
        QCOMPARE(text1->horizontalScrollBar()->value(), int(text1->view().scrollX()));
    }

    void scrollBarsMoveTheView() {
        std::u16string text;
        for (int line = 0; line < 100; ++line)
            text +=
                u"gromf! gromf! gromf! gromf! gromf! gromf! gromf! gromf! gromf! gromf! gromf! gromf!\r\n";
        window->setTextBoxText(text1Index(), text);
        QScrollBar* down = text1->verticalScrollBar();
        QScrollBar* across = text1->horizontalScrollBar();
        // The caret is at the end after the assignment, and the view has followed it.
        QCOMPARE(down->value(), down->maximum());
        // triggerAction() does what a click on the bar does, so this tests the way from the bar to
        // the view, the opposite of the wheel test.
        down->triggerAction(QAbstractSlider::SliderToMinimum);
        QCOMPARE(int(text1->view().firstVisibleLine()), 0);
        QCOMPARE(down->value(), 0);
        down->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(int(text1->view().firstVisibleLine()), 1);
        down->triggerAction(QAbstractSlider::SliderPageStepAdd);
        // A page is as many lines as the view itself counts as one page, added to the one line
        // already scrolled.
        QCOMPARE(int(text1->view().firstVisibleLine()), 1 + int(text1->view().pageLines()));
        QCOMPARE(down->value(), int(text1->view().firstVisibleLine()));
        across->triggerAction(QAbstractSlider::SliderToMaximum);
        QVERIFY(across->maximum() > 0);
        QCOMPARE(text1->view().scrollX(), across->maximum());
        QCOMPARE(across->value(), across->maximum());
        // A drag of the thumb: the view follows the slider's position as it goes.
        across->setSliderDown(true);
        across->setSliderPosition(across->maximum() / 2);
        // Checked before the thumb is let go: the view must move during the drag, not only at its
        // end.
        QCOMPARE(text1->view().scrollX(), across->maximum() / 2);
        across->setSliderDown(false);
        QCOMPARE(across->value(), int(text1->view().scrollX()));
    }

    // What a screen reader reads: the text with each line break as one character, and the caret there.
    void screenReadersReadTheShownText() {
        // Ten units but nine characters for the reader, since CR LF counts as one: the positions
        // checked below are characters, and the box has to convert them to and from its own units.
        window->setTextBoxText(text1Index(), u"gr\r\nom\rf\n!");
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(text1);
        QVERIFY(reader);
        QAccessibleTextInterface* textReader = reader->textInterface();
        QVERIFY(textReader);
        QCOMPARE(reader->role(), QAccessible::EditableText);
        QCOMPARE(reader->text(QAccessible::Name), QString("Text"));
        QCOMPARE(textReader->text(0, textReader->characterCount()), QString("gr\nom\nf\n!"));
        QCOMPARE(textReader->cursorPosition(), 9);
        QTest::keyClick(text1, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(text1, Qt::Key_Down);
        // The second line starts at unit 4, which is character 3.
        QCOMPARE(textReader->cursorPosition(), 3);
        // The first argument is the number of the selection. Characters 4 to 6 are 'm' and the
        // break after it, in the box's text units 5 and 6, so "m\r" is selected.
        textReader->setSelection(0, 4, 6);
        QCOMPARE(selected(), QString("m\r"));
        int start = -1, end = -1;
        textReader->selection(0, &start, &end);
        // Packing both ends into a QPoint lets one comparison check and print the pair.
        QCOMPARE(QPoint(start, end), QPoint(4, 6));
    }

    // The right button, the Menu key and Shift+F10 each open the menu once, as real input comes, through
    // the window.
    void contextMenuOpensOnce_data() {
        QTest::addColumn<bool>("byKey");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("the Menu key") << true << int(Qt::Key_Menu) << int(Qt::NoModifier);
        QTest::newRow("Shift+F10") << true << int(Qt::Key_F10) << int(Qt::ShiftModifier);
        QTest::newRow("the right button") << false << 0 << 0;
    }

    void contextMenuOpensOnce() {
        QFETCH(bool, byKey);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        window->setTextBoxText(text1Index(), u"gromf");
        QStringList opened;
        // The timer closes whatever menu is open. If showing the menu runs an event loop of its
        // own, the test would be held there, but the timer still fires inside that loop.
        QTimer closer;
        connect(&closer, &QTimer::timeout, [&opened] {
            if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                QStringList items;
                for (QAction* action : popup->actions())
                    if (action->isEnabled() && !action->isSeparator()) items << action->objectName();
                // One entry per menu found, listing its enabled items. A second opening would add
                // a second entry and fail the comparison below.
                opened << items.join(u',');
                popup->close();
            }
        });
        closer.start(20);
        // Events given to the QWindow take Qt's whole route, in which a key or click may also
        // produce a context-menu event. Sent directly to the widget, they could miss a double
        // opening.
        QWindow* handle = text1->window()->windowHandle();
        if (byKey) {
            QTest::keyClick(handle, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        } else {
            // The window expects its own coordinates, so the viewport's centre is converted.
            const QPoint point =
                text1->viewport()->mapTo(text1->window(), text1->viewport()->rect().center());
            QTest::mouseClick(handle, Qt::RightButton, {}, point);
        }
        // Leaves the timer many turns, so that a menu opened late or a second time is still seen.
        QTest::qWait(300);
        // Nothing is selected, so Copy is disabled and selecting all is the only enabled item.
        QCOMPARE(opened, QStringList{"select-all"});
        QCOMPARE(show(recorder.codes), show(""));
        QVERIFY(text1->view().active() == 5 && !text1->view().hasSelection());
    }

    // Held below the viewport, the button keeps scrolling and selecting on its own until it is let go.
    void dragPastTheEdgeScrollsOnItsOwn() {
        std::u16string text;
        for (int line = 0; line < 100; ++line)
            text += u"gromf!\r\n";
        window->setTextBoxText(text1Index(), text);
        QTest::keyClick(text1, Qt::Key_Home, Qt::ControlModifier);
        // Twenty pixels below the viewport, in line with the left edge of the text.
        const QPoint below(leftOf(0).x(), text1->viewport()->height() + 20);
        mouse(QEvent::MouseButtonPress, leftOf(0), Qt::LeftButton);
        mouse(QEvent::MouseMove, below, Qt::LeftButton);
        // Taken after the move. No further event is sent until the release, so any scrolling from
        // here on is the box's own doing.
        const std::size_t first = text1->view().firstVisibleLine();
        QTRY_VERIFY2_WITH_TIMEOUT(text1->view().firstVisibleLine() >= first + 3, "no scrolling while held",
                                  2000);
        mouse(QEvent::MouseButtonRelease, below, Qt::NoButton);
        const std::size_t stopped = text1->view().firstVisibleLine();
        QCOMPARE(int(text1->view().anchor()), 0);
        // The caret must have reached at least the last line of the visible page, while the anchor
        // is still at 0, where the button went down.
        QVERIFY2(text1->view().lineOf(text1->view().active()) >= stopped + text1->view().pageLines() - 1,
                 "the selection did not follow the scrolling");
        // Longer than the pause between scrolling steps has to be shown: after the release the
        // first visible line must not change any more.
        QTest::qWait(200);
        QCOMPARE(text1->view().firstVisibleLine(), stopped);
        QCOMPARE(text1->verticalScrollBar()->value(), int(stopped));
    }

    // Painted in the palette's colours, and again when the palette changes: text, and selected text on its
    // highlight, on the base colour.
    void paintsInThePalettesColours() {
        window->setTextBoxText(text1Index(), u"gromf! gromf");
        // Selects the last word backwards, from 12 to 7, so units 0 to 6 stay unselected.
        QTest::keyClick(text1, Qt::Key_Left, Qt::ShiftModifier | Qt::ControlModifier);
        QPalette colours = text1->palette();
        // Four colours that are all different, so that a pixel tells which role it was painted
        // with.
        colours.setColor(QPalette::Base, QColor(0x10, 0x20, 0x30));
        colours.setColor(QPalette::Text, QColor(0xf0, 0x10, 0x10));
        colours.setColor(QPalette::Highlight, QColor(0x10, 0xf0, 0x10));
        colours.setColor(QPalette::HighlightedText, QColor(0x10, 0x10, 0xf0));
        text1->setPalette(colours);
        const QImage shot = text1->viewport()->grab().toImage();
        // Looks for at least one pixel of exactly the given colour; blended pixels at the edges of
        // letters do not count. The area is cut to the image, since a character's rectangle may
        // reach beyond it.
        const auto has = [&shot](const QRect& area, QColor colour) {
            for (int y = std::max(area.top(), 0); y <= std::min(area.bottom(), shot.height() - 1); ++y)
                for (int x = std::max(area.left(), 0); x <= std::min(area.right(), shot.width() - 1); ++x)
                    if (shot.pixelColor(x, y) == colour) return true;
            return false;
        };
        const QRect unselected = text1->characterRect(0).united(text1->characterRect(5));
        // Past the caret, which stands at the selection's start in the text colour.
        const QRect selected = text1->characterRect(8).united(text1->characterRect(11));
        QVERIFY2(has(unselected, colours.color(QPalette::Text)), "no text in the text colour");
        QVERIFY2(has(unselected, colours.color(QPalette::Base)), "no base colour around the text");
        QVERIFY2(has(selected, colours.color(QPalette::Highlight)), "no highlight behind the selection");
        QVERIFY2(has(selected, colours.color(QPalette::HighlightedText)), "no selected text in its colour");
        QVERIFY2(!has(selected, colours.color(QPalette::Text)), "selected text in the plain text colour");
        // Leaves out the top 40 pixels, where the only line of text is drawn, and looks at the
        // empty area beneath.
        QVERIFY2(has(text1->viewport()->rect().adjusted(0, 40, 0, 0), colours.color(QPalette::Base)),
                 "the empty part is not in the base colour");
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so moc's output for
// it has to be included after the class, as the next line does.
GROMFPAD_QTEST_MAIN(TextBoxTest)
#include "TextBoxTest.moc"
