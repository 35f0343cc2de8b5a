// The whole program on the Qt platform under the offscreen platform, for what the table of behaviour cannot
// say: the windows as built from their designs, the form's size in twips, how the About window draws its
// windowless controls, and how screen readers find them.
#include "BackendTestMain.hpp"
#include "forms/qt/QtPlatform.hpp"
#include "forms/qt/Scale.hpp"
#include "forms/qt/TextBox.hpp"
#include "ui/FrmAbout.hpp"
#include "ui/Identity.hpp"
#include "ui/Program.hpp"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <cmath>
#include <memory>

namespace {

// Qt lists hidden top-level widgets too, among them windows that are unloaded but not yet deleted;
// only visible ones are wanted.
QList<QWidget*> visibleWindows(const QString& name) {
    QList<QWidget*> found;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == name && top->isVisible()) found << top;
    return found;
}

// Gives null for two or more windows as well as for none, so a duplicate fails a test just as a
// missing window does.
QWidget* visibleWindow(const QString& name) {
    const QList<QWidget*> found = visibleWindows(name);
    return found.size() == 1 ? found.front() : nullptr;
}

forms::Scale scale() { return forms::qt::scaleOf(nullptr); }

// Goes through the same conversion from twips to pixels as the forms code, so the tests need no
// pixel positions of their own.
QRect rectOf(const forms::ControlDesign& control) {
    return forms::qt::rectOf(scale().box(control.left, control.top, control.width, control.height));
}

// Compares each colour channel by itself and ignores alpha. With a tolerance of 3, a red of 100
// matches 103 but not 104; a tolerance of 0 asks for the same colour.
bool near(QRgb a, QRgb b, int tolerance) {
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// A window whose File title and item count their Clicks.
const forms::WindowDesign titledDesign{
    .name = "frmTitled",
    .caption = u"Titled",
    .clientWidth = 3000,
    .clientHeight = 2000,
    .menu = {{.name = "mnuFile", .caption = u"&File", .items = {{.name = "mnuFileGo", .caption = u"&Go"}}}},
};

class FrmTitled : public forms::Form {
public:
    FrmTitled(forms::Runtime& runtime, QStringList& clicks) : Form(runtime, titledDesign) {
        for (const char* name : {"mnuFile", "mnuFileGo"})
            onClick(name, [&clicks, name] { clicks << name; });
    }
};

// MaximiseRestore takes the whole path of Maximise and then goes back, so the two share a case in
// the test.
enum class Step {
    None,
    Larger,
    Maximise,
    MaximiseRestore,
    Shrink
};

} // namespace

// QTest columns carry their values in a QVariant, which needs the type declared to Qt, and that
// has to be done outside any namespace.
Q_DECLARE_METATYPE(Step)
Q_DECLARE_METATYPE(forms::LineEnds)

class WindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<forms::qt::QtPlatform> platform;
    // Refers to the platform, so it is declared after it and destroyed before it.
    std::unique_ptr<forms::Runtime> runtime;

    QWidget* pad() { return visibleWindow("frmPad"); }
    // Null unless exactly one About window is visible. The windowless controls are reached through
    // this widget's interface, since they are no widgets that findChild could return.
    QAccessibleInterface* aboutClientArea() {
        QWidget* about = visibleWindow("frmAbout");
        return about ? QAccessible::queryAccessibleInterface(about->findChild<QWidget*>("client")) : nullptr;
    }
    forms::qt::TextBox* text1() { return pad()->findChild<forms::qt::TextBox*>("Text1"); }
    // A failed QVERIFY2 leaves only this helper: the failure is recorded, but the calling test
    // goes on. The trigger runs the menu's handler before it returns, so callers can check the
    // result right away.
    void choose(const char* item) {
        auto* action = pad()->findChild<QAction*>(item);
        QVERIFY2(action, item);
        action->trigger();
    }

private Q_SLOTS:
    void init() {
        platform = std::make_unique<forms::qt::QtPlatform>(ui::identity);
        runtime = std::make_unique<forms::Runtime>(*platform);
        ui::defineWindows(*runtime);
        runtime->start(ui::startupWindow);
        QVERIFY(pad());
        QVERIFY(QTest::qWaitForWindowExposed(pad()));
    }

    // Takes things down in the reverse order of init, then carries out the deletions that widgets
    // have put off, so that none of them lives on into the next test.
    void cleanup() {
        runtime.reset();
        platform.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void mainWindowIsBuiltFromItsDesign() {
        QWidget* window = pad();
        QCOMPARE(window->windowTitle(), QString("GromfPad"));
        QVERIFY(!window->windowIcon().isNull());
        auto* menu = window->findChild<QMenu*>("mnuFile");
        QVERIFY(menu);
        QCOMPARE(menu->title(), QString("&File"));
        const QList<QAction*> items = menu->actions();
        QCOMPARE(items.size(), 3);
        QCOMPARE(items[0]->text(), QString("&About"));
        QVERIFY(items[1]->isSeparator());
        QCOMPARE(items[2]->text(), QString("E&xit"));
        for (QAction* item : items)
            QVERIFY2(item->shortcut().isEmpty(), qPrintable(item->text()));
        // What a screen reader is told of the text area: read-only text on more lines than one.
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(text1());
        QVERIFY(reader);
        QCOMPARE(reader->role(), QAccessible::EditableText);
        QCOMPARE(reader->text(QAccessible::Name), QString("Text"));
        QVERIFY(reader->state().readOnly && reader->state().multiLine);
        QVERIFY(text1()->horizontalScrollBar()->isVisible() && text1()->verticalScrollBar()->isVisible());
        QCOMPARE(text1()->pos(), QPoint(0, 0));
        // Centred on the screen when first shown, as far as the frame was known before showing.
        const QPoint off = window->frameGeometry().center() - window->screen()->availableGeometry().center();
        const QSize frame = window->frameGeometry().size() - window->size();
        QVERIFY2(std::abs(off.x()) <= frame.width() / 2 + 1 && std::abs(off.y()) <= frame.height() / 2 + 1,
                 qPrintable(QString("%1, %2 pixels off the centre").arg(off.x()).arg(off.y())));
    }

    // The text area's size by the resize rule is the table's; here the form's own Width and Height, in twips,
    // follow the frame at every size, and the text area keeps its place.
    void formSizeFollowsTheFrame_data() {
        QTest::addColumn<Step>("step");
        QTest::newRow("as first shown") << Step::None;
        QTest::newRow("made larger") << Step::Larger;
        QTest::newRow("maximised") << Step::Maximise;
        QTest::newRow("maximised and restored") << Step::MaximiseRestore;
        QTest::newRow("shrunk below the allowance") << Step::Shrink;
    }

    void formSizeFollowsTheFrame() {
        QFETCH(Step, step);
        QWidget* window = pad();
        const QSize before = text1()->size();
        switch (step) {
        case Step::None:
            break;
        case Step::Larger:
            window->resize(window->width() + 50, window->height() + 30);
            QTRY_VERIFY(text1()->size() != before);
            break;
        case Step::Maximise:
        case Step::MaximiseRestore:
            window->showMaximized();
            QTRY_VERIFY(window->isMaximized());
            QTRY_VERIFY(text1()->width() > before.width());
            if (step == Step::MaximiseRestore) {
                window->showNormal();
                QTRY_VERIFY(!window->isMaximized());
                QTRY_COMPARE(text1()->size(), before);
            }
            break;
        case Step::Shrink:
            window->resize(1, 1);
            QTRY_VERIFY(text1()->size() != before);
            break;
        }
        const forms::Form& form = runtime->load("frmPad");
        QCOMPARE(form.width(), scale().twips(window->frameGeometry().width()));
        QCOMPARE(form.height(), scale().twips(window->frameGeometry().height()));
        QCOMPARE(text1()->pos(), QPoint(0, 0));
    }

    // What the About window asks of a window manager: a tool window of a fixed size, with no buttons.
    void aboutWindowIsAFixedToolWindow() {
        choose("mnuFileAbout");
        QWidget* about = visibleWindow("frmAbout");
        QVERIFY(about);
        QCOMPARE(about->windowTitle(), QString("About GromfPad..."));
        QVERIFY(about->windowFlags().testFlag(Qt::Tool));
        QVERIFY(!about->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!about->windowFlags().testFlag(Qt::WindowSystemMenuHint));
        QVERIFY(!about->parentWidget());
        QCOMPARE(about->minimumSize(), about->maximumSize());
        auto* ok = about->findChild<QPushButton*>("Command1");
        QCOMPARE(ok->text(), QString("&OK"));
    }

    void menuTitleClicksAsItsMenuOpens() {
        QStringList clicks;
        runtime->define("frmTitled",
                        [&](forms::Runtime& rt) { return std::make_unique<FrmTitled>(rt, clicks); });
        runtime->show("frmTitled");
        QWidget* window = visibleWindow("frmTitled");
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTest::keyClick(window, Qt::Key_F, Qt::AltModifier);
        auto* menu = window->findChild<QMenu*>("mnuFile");
        QTRY_VERIFY(menu->isVisible());
        QCOMPARE(clicks, QStringList{"mnuFile"});
        QTest::keyClick(menu, Qt::Key_G);
        QTRY_COMPARE(clicks, (QStringList{"mnuFile", "mnuFileGo"}));
        runtime->unload("frmTitled");
    }

    // F10 alone chooses the menu bar, its menus closed; Down opens the first title's menu, and Escape closes
    // it and leaves the title chosen; Escape or F10 in the chosen bar gives the keyboard back to the text
    // area. No key of these reaches the text.
    void f10ChoosesTheMenuBar() {
        QWindow* handle = pad()->windowHandle();
        auto* bar = pad()->findChild<QMenuBar*>();
        auto* menu = pad()->findChild<QMenu*>("mnuFile");
        QTRY_VERIFY(text1()->hasFocus());
        QTest::keyClick(handle, Qt::Key_F10);
        QTRY_COMPARE(bar->activeAction(), menu->menuAction());
        QVERIFY(bar->hasFocus());
        QVERIFY(!menu->isVisible());
        QTest::keyClick(handle, Qt::Key_Down);
        QTRY_VERIFY(menu->isVisible());
        QTest::keyClick(handle, Qt::Key_Escape);
        QTRY_VERIFY(!menu->isVisible());
        QCOMPARE(bar->activeAction(), menu->menuAction());
        QTest::keyClick(handle, Qt::Key_Escape);
        QTRY_VERIFY(text1()->hasFocus());
        QCOMPARE(bar->activeAction(), nullptr);
        QTest::keyClick(handle, Qt::Key_F10);
        QTRY_VERIFY(bar->hasFocus());
        QTest::keyClick(handle, Qt::Key_Escape);
        QTRY_VERIFY(text1()->hasFocus());
        QTest::keyClick(handle, Qt::Key_F10);
        QTRY_VERIFY(bar->hasFocus());
        QTest::keyClick(handle, Qt::Key_F10);
        QTRY_VERIFY(text1()->hasFocus());
        QCOMPARE(bar->activeAction(), nullptr);
        QVERIFY(text1()->text().empty());
    }

    // With Ctrl or Alt, F10 leaves the menu bar alone and the keyboard where it is.
    void f10WithCtrlOrAltIsNotTheMenuBars_data() {
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Ctrl+F10") << int(Qt::ControlModifier);
        QTest::newRow("Alt+F10") << int(Qt::AltModifier);
    }

    void f10WithCtrlOrAltIsNotTheMenuBars() {
        QFETCH(int, modifiers);
        auto* bar = pad()->findChild<QMenuBar*>();
        QTRY_VERIFY(text1()->hasFocus());
        QTest::keyClick(pad()->windowHandle(), Qt::Key_F10, Qt::KeyboardModifiers(modifiers));
        QCoreApplication::processEvents();
        QCOMPARE(bar->activeAction(), nullptr);
        QVERIFY(text1()->hasFocus());
        QVERIFY(text1()->text().empty());
    }

    void aboutDrawsTransparentLabelsOverTheBackdrop() {
        choose("mnuFileAbout");
        QWidget* about = visibleWindow("frmAbout");
        QVERIFY(QTest::qWaitForWindowExposed(about));
        QWidget* client = about->findChild<QWidget*>("client");
        const QImage shown = client->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.size(), about->size());

        const forms::WindowDesign& design = ui::FrmAbout::design;
        const QRect backdropRect = rectOf(*forms::findControl(design, "Image1"));
        const QImage backdrop =
            QImage(":/pictures/backdrop.jpg")
                .scaled(backdropRect.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                .convertToFormat(QImage::Format_RGB32);

        // A transparent label: the backdrop shows between its glyphs, and the glyphs are white.
        const QRect label = rectOf(*forms::findControl(design, "Label5"));
        int backdropSeen = 0, whiteGlyphs = 0;
        for (int y = label.top(); y <= label.bottom(); ++y)
            for (int x = label.left(); x <= label.right(); ++x) {
                const QRgb pixel = shown.pixel(x, y);
                const QRgb behind = backdrop.pixel(x - backdropRect.x(), y - backdropRect.y());
                if (near(pixel, behind, 3))
                    ++backdropSeen;
                else if (near(pixel, qRgb(255, 255, 255), 8))
                    ++whiteGlyphs;
            }
        const int area = label.width() * label.height();
        QVERIFY2(backdropSeen > area / 2,
                 qPrintable(QString("backdrop in %1 of %2 pixels").arg(backdropSeen).arg(area)));
        QVERIFY2(whiteGlyphs > 10, qPrintable(QString("%1 white glyph pixels").arg(whiteGlyphs)));

        // The opaque licence strip hides the backdrop behind the button face.
        const QRect strip = rectOf(*forms::findControl(design, "Label3")).intersected(shown.rect());
        const QRgb face = about->palette().color(QPalette::Button).rgb();
        int faceSeen = 0;
        for (int x = strip.left(); x <= strip.right(); ++x)
            faceSeen += near(shown.pixel(x, strip.bottom()), face, 0);
        QCOMPARE(faceSeen, strip.width());

        // The icon is drawn at its place, over the backdrop.
        const QRect icon = rectOf(*forms::findControl(design, "Image2"));
        const QImage iconImage = QImage(":/pictures/gromfpad-32.png").convertToFormat(QImage::Format_ARGB32);
        int iconSeen = 0, opaque = 0;
        for (int y = 0; y < icon.height(); ++y)
            for (int x = 0; x < icon.width(); ++x)
                if (qAlpha(iconImage.pixel(x, y)) == 255) {
                    ++opaque;
                    iconSeen += near(shown.pixel(icon.x() + x, icon.y() + y), iconImage.pixel(x, y), 3);
                }
        QCOMPARE(iconSeen, opaque);
    }

    // A screen reader finds what lies under the mouse as the window shows it: the real widgets over all the
    // client area paints, the frontmost windowless control where two overlap, and decoration not at all.
    void screenReadersFindWhatIsShownAtAPoint_data() {
        QTest::addColumn<forms::LineEnds>("between"); // the point halfway, in twips
        QTest::addColumn<QString>("name");
        // The halfway point is x = (7560 + 8775) / 2 = 8167.5 and y = (2520 + 2895) / 2 = 2707.5,
        // well inside the button.
        QTest::newRow("the OK button") << forms::LineEnds{7560, 2520, 8775, 2895} << "OK";
        // The point is 1867.5, 585. Both labels lie there, and the name expected is that of the
        // one in front.
        QTest::newRow("PAD over gromf") << forms::LineEnds{1320, 435, 2415, 735} << "PAD";
        QTest::newRow("gromf alone") << forms::LineEnds{840, 240, 1320, 435} << "gromf";
        QTest::newRow("the icon") << forms::LineEnds{240, 240, 720, 720}
                                  << "GromfPad icon: a hand writing with a yellow pencil on a notepad";
        QTest::newRow("the licence strip")
            << forms::LineEnds{0, 3120, 9180, 3345}
            << QString::fromStdU16String(forms::findControl(ui::FrmAbout::design, "Label3")->text);
        // Both ends have the same height, so the point 1260, 840 lies on the line itself, and
        // still nothing may be found.
        QTest::newRow("the line, only decoration") << forms::LineEnds{240, 840, 2280, 840} << QString();
        // Equal ends make the halfway point that very point, chosen where only the backdrop lies.
        QTest::newRow("the backdrop alone") << forms::LineEnds{3000, 2000, 3000, 2000} << QString();
    }

    void screenReadersFindWhatIsShownAtAPoint() {
        QFETCH(forms::LineEnds, between);
        QFETCH(QString, name);
        choose("mnuFileAbout");
        QAccessibleInterface* client = aboutClientArea();
        QVERIFY(client);
        const QWidget* area = visibleWindow("frmAbout")->findChild<QWidget*>("client");
        // childAt takes screen coordinates, so the point is moved from the client area to the
        // screen.
        const QPoint at = area->mapToGlobal(QPoint(scale().pixels((between.x1 + between.x2) / 2),
                                                   scale().pixels((between.y1 + between.y2) / 2)));
        QAccessibleInterface* found = client->childAt(at.x(), at.y());
        // Nothing found counts as an empty name, which is what the rows for decoration expect.
        QCOMPARE(found ? found->text(QAccessible::Name) : QString(), name);
        if (!found) return;
        QVERIFY2(found->rect().contains(at), "the part found does not say it lies there");
        // The licence strip runs past the window's edges; what is read is what is shown.
        const QRect shown(area->mapToGlobal(QPoint(0, 0)), area->size());
        QVERIFY2(shown.contains(found->rect()), "a part said to lie beyond the window");
        // The tree must agree in both directions: the client knows the part as its child, and the
        // part names the client as its parent.
        QVERIFY(client->indexOfChild(found) >= 0);
        QCOMPARE(found->parent(), client);
    }

    // A screen reader keeps asking for an object by its id; once the window is gone, the id must lead
    // nowhere instead of to a control that no longer exists.
    void aboutWindowsAccessibleObjectsGoWithIt() {
        choose("mnuFileAbout");
        QAccessibleInterface* client = aboutClientArea();
        // The count takes in the real button and the windowless controls that are read out, but
        // not the decoration.
        QCOMPARE(client->childCount(), 9);
        // Asking for an id registers the object with Qt. The ids are gathered while the window is
        // open, since the interfaces themselves may not be touched after it has gone.
        QList<QAccessible::Id> ids{QAccessible::uniqueId(client)};
        for (int i = 0; i < client->childCount(); ++i)
            ids << QAccessible::uniqueId(client->child(i));
        QTest::mouseClick(visibleWindow("frmAbout")->findChild<QPushButton*>("Command1"), Qt::LeftButton);
        QVERIFY(!visibleWindow("frmAbout"));
        // The window is only hidden until its deferred deletion is carried out; the ids are to be
        // dead after that.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QAccessible::Id id : ids)
            QVERIFY2(!QAccessible::accessibleInterface(id),
                     qPrintable(QString("id %1 still answers").arg(id)));

        // A second window must build its objects anew, complete and in the same order, not find
        // leftovers of the first.
        choose("mnuFileAbout");
        QCOMPARE(aboutClientArea()->childCount(), 9);
        QCOMPARE(aboutClientArea()->child(0)->text(QAccessible::Name),
                 QString("written and designed by Ole Brummer of Humbug Crew"));
    }

    // A caption assigned through the forms runtime is what a screen reader reads from then on.
    void assignedCaptionIsRead() {
        choose("mnuFileAbout");
        // Set while the window is open, so the new caption has to reach an object that a screen
        // reader may already know.
        runtime->load("frmAbout").control("Label4").setText(u"someone@example.org");
        QAccessibleInterface* client = aboutClientArea();
        QStringList names;
        for (int i = 0; i < client->childCount(); ++i)
            names << client->child(i)->text(QAccessible::Name);
        // Exactly one match shows that the caption was replaced in place and that no second object
        // was added for it.
        QCOMPARE(names.count("someone@example.org"), 1);
        QCOMPARE(names.count("ole@example.org"), 0);
    }
};

GROMFPAD_QTEST_MAIN(WindowTest)
#include "WindowTest.moc"
