// boardbook-test: sanitized
// The keys of a keyboard and a presenter's remote: pages, zoom, undo and redo on the view in front,
// also while the countdown has the keyboard, nothing on the board for the page and zoom keys, and
// Escape closing what is open except the countdown, Ctrl+Q closing as the exit button does. No tool
// bar button takes the keyboard's focus.

#include "../display/pdffixture.h"
#include "../mainwindowfixture.h"

#include "annotation/addcommand.h"
#include "annotation/scene.h"
#include "content/answerbox.h"
#include "content/toolbox.h"
#include "display/pdfview.h"
#include "shell/mainwindow.h"
#include "toolbars/colortoolbar.h"
#include "toolbars/contentstoolbar.h"
#include "toolbars/shapetoolbar.h"
#include "toolbars/thicknesstoolbar.h"
#include "toolbars/toolbar.h"
#include "tools/countdowntimer.h"
#include "tools/tocwidget.h"

#include <QApplication>
#include <QDir>
#include <QGraphicsRectItem>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QUndoStack>
#include <QtTest>

#include <memory>

// Sends real key events to a main window opened on a three-page book and compares the page, zoom
// and drawings that result. The window finds its book through the process's working directory, so
// the whole run sits in a temporary folder that holds the book. For every test and data row,
// init() opens a fresh window and waits for page 0, and cleanup() marks the undo stacks as saved
// before it destroys the window. That order matters, because a drawing left unsaved raises a
// question on closing.
class TestKeyboardShortcuts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void keys_data();
    void keys();
    void escapeClosesAllButTheCountdown();
    void ctrlQ_data();
    void ctrlQ();
    void noToolButtonTakesFocus();

private:
    void activate(QWidget *target);

    QTemporaryDir dir;
    QString originalDir;
    std::unique_ptr<MainWindow> window;
};

void TestKeyboardShortcuts::initTestCase()
{
    // Qt resources that are linked in from a static library do not register themselves; this call
    // does it, and it is harmless when they already are.
    Q_INIT_RESOURCE(resources);
    QVERIFY(dir.isValid());
    // Kept so that cleanupTestCase() can leave the temporary folder before it is deleted.
    originalDir = QDir::currentPath();
    QVERIFY(PdfFixture::writeBook(dir.path(), 3));
    // The working directory belongs to the process and must be set before the first window opens,
    // since the book is looked up relative to it.
    QVERIFY(QDir::setCurrent(dir.path()));
}

void TestKeyboardShortcuts::cleanupTestCase()
{
    QDir::setCurrent(originalDir);
}

void TestKeyboardShortcuts::init()
{
    QVERIFY(MainWindowFixture::open(window));
    // The book is built by the start-up timer.
    QTRY_COMPARE(window->pdfView->currentIndex, 0);
    // The table of contents comes up beside the window; hidden, it cannot be the active window
    // when a key is sent.
    window->tocWidget->hide();
    activate(window.get());
}

void TestKeyboardShortcuts::cleanup()
{
    // Nothing drawn is to be kept: no save question at the end.
    for (Scene *scene : window->pdfView->scenes) {
        // Declares the present state the saved one without undoing anything; the drawings stay in
        // the scene.
        scene->undoStack->setClean();
    }
    window.reset();
}

// Activation is asynchronous, so a key sent right after activateWindow() could arrive before the
// window has it; this waits until it does.
void TestKeyboardShortcuts::activate(QWidget *target)
{
    target->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(target));
}

// "before" names the state that keys() sets up; page, zoomedIn and drawings are what must hold
// after the one key. Pages count from 0, so the last of the three is 2.
void TestKeyboardShortcuts::keys_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("zoomedIn");
    QTest::addColumn<int>("drawings");
    // Qt Test demands that the streamed type match the column's exactly. An enum value would not
    // pass for int, hence this constant and the int() casts below.
    const int none = Qt::NoModifier;
    for (int key : {Qt::Key_PageDown, Qt::Key_Right, Qt::Key_Down, Qt::Key_Space}) {
        QTest::addRow("next: %s", qPrintable(QKeySequence(key).toString()))
            << "" << key << none << 1 << false << 0;
    }
    // These start from the last page, as on page 0 there is nothing before: 2 becomes 1.
    for (int key : {Qt::Key_PageUp, Qt::Key_Left, Qt::Key_Up}) {
        QTest::addRow("previous: %s", qPrintable(QKeySequence(key).toString()))
            << "last page" << key << none << 1 << false << 0;
    }
    // Goes from 0 to 2 in one key, which tells it apart from the next-page keys that stop at 1.
    QTest::newRow("End") << "" << int(Qt::Key_End) << none << 2 << false << 0;
    QTest::newRow("Home") << "last page" << int(Qt::Key_Home) << none << 0 << false << 0;
    QTest::newRow("+") << "" << int(Qt::Key_Plus) << none << 0 << true << 0;
    QTest::newRow("+ on the keypad")
        << "" << int(Qt::Key_Plus) << int(Qt::KeypadModifier) << 0 << true << 0;
    // Starts one step above the fit, so one step down must end at the fit again.
    QTest::newRow("-") << "zoomed in" << int(Qt::Key_Minus) << none << 0 << false << 0;
    QTest::newRow("Ctrl+Z") << "drawn" << int(Qt::Key_Z) << int(Qt::ControlModifier) << 0 << false
                            << 0;
    // Both redo keys start with the rectangle drawn and undone, so 0 drawings become 1.
    QTest::newRow("Ctrl+Y") << "undone" << int(Qt::Key_Y) << int(Qt::ControlModifier) << 0 << false
                            << 1;
    QTest::newRow("Ctrl+Shift+Z") << "undone" << int(Qt::Key_Z)
                                  << int(Qt::ControlModifier | Qt::ShiftModifier) << 0 << false
                                  << 1;
    QTest::newRow("PageDown with the countdown in front")
        << "countdown" << int(Qt::Key_PageDown) << none << 1 << false << 0;
    // Space is also the key that presses a focused button; here it has to turn the page although
    // the shape button was just clicked.
    QTest::newRow("Space with the shape bar open")
        << "bar" << int(Qt::Key_Space) << none << 1 << false << 0;
    // The board's page and zoom buttons are off: so are their keys.
    QTest::newRow("PageDown on the board")
        << "board" << int(Qt::Key_PageDown) << none << 0 << false << 0;
    QTest::newRow("End on the board") << "board" << int(Qt::Key_End) << none << 0 << false << 0;
    QTest::newRow("+ on the board") << "board" << int(Qt::Key_Plus) << none << 0 << false << 0;
}

void TestKeyboardShortcuts::keys()
{
    QFETCH(QString, before);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, page);
    QFETCH(bool, zoomedIn);
    QFETCH(int, drawings);
    PdfView *book = window->pdfView;
    // The widget that receives the key: the main window, except in the countdown row, where it is
    // the countdown's own window.
    QWidget *target = window.get();
    if (before == QLatin1String("last page")) {
        book->goToPage(2);
    } else if (before == QLatin1String("zoomed in")) {
        book->zoomIn();
    } else if (before == QLatin1String("drawn") || before == QLatin1String("undone")) {
        Scene *scene = book->currentScene();
        // QUndoStack::push() runs the command's redo() at once and takes ownership of the command,
        // so the rectangle is drawn when this returns.
        scene->undoStack->push(new AddCommand(new QGraphicsRectItem(10, 10, 50, 50), scene));
        if (before == QLatin1String("undone")) {
            scene->undo();
        }
    } else if (before == QLatin1String("countdown")) {
        window->countDownTimer->show();
        activate(window->countDownTimer);
        target = window->countDownTimer;
    } else if (before == QLatin1String("bar")) {
        window->toolBar->shapeButton->click();
        QVERIFY(window->shapeToolBar->isVisible());
    } else if (before == QLatin1String("board")) {
        window->toolBar->scribbleButton->click();
    }

    QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    // The book is checked in the board rows too: it must still be at page 0 behind the board.
    QCOMPARE(book->currentIndex, page);
    Scene *scene = book->currentScene();
    // The margin absorbs rounding: adding a zoom step to the fit and taking it off again may miss
    // the fit in the last digits, which must not count as zoomed in.
    QCOMPARE(scene->zoomFactor > book->fitZoom(page) + 1e-9, zoomedIn);
    int drawn = 0;
    for (const QGraphicsItem *item : scene->items()) {
        // The comparison adds 1 for a plain rectangle and 0 for an item of another type, so other
        // things on the page are not counted.
        drawn += item->type() == QGraphicsRectItem::Type;
    }
    QCOMPARE(drawn, drawings);
    // A key, as its button, closes an open secondary bar.
    QVERIFY(!window->shapeToolBar->isVisible());
    QVERIFY(!window->toolBar->shapeButton->isChecked());
}

void TestKeyboardShortcuts::escapeClosesAllButTheCountdown()
{
    window->toolBar->shapeButton->click();
    AnswerBox::instance()->show();
    window->countDownTimer->show();
    // The boxes just shown may have taken the activation, so the window gets it back before the
    // key.
    activate(window.get());
    QTest::keyClick(window.get(), Qt::Key_Escape);
    QVERIFY(AnswerBox::instance()->isHidden());
    QVERIFY(!window->shapeToolBar->isVisible());
    QVERIFY(window->countDownTimer->isVisible());

    // Not even with the countdown in front.
    activate(window->countDownTimer);
    QTest::keyClick(window->countDownTimer, Qt::Key_Escape);
    QVERIFY(window->countDownTimer->isVisible());

    // The table of contents shown at start beside the window is a dialog Escape closes.
    window->tocWidget->show();
    activate(window->tocWidget);
    QTest::keyClick(window->tocWidget, Qt::Key_Escape);
    QVERIFY(window->tocWidget->isHidden());
}

void TestKeyboardShortcuts::ctrlQ_data()
{
    QTest::addColumn<bool>("drawn");
    QTest::newRow("nothing to save: the window closes") << false;
    QTest::newRow("a drawing: the save question, Cancel keeps the window") << true;
}

// The save question is modal: keyClick() does not return while it is open. A timer therefore has
// to answer it from within the question's own event loop.
void TestKeyboardShortcuts::ctrlQ()
{
    QFETCH(bool, drawn);
    if (drawn) {
        Scene *scene = window->pdfView->currentScene();
        scene->undoStack->push(new AddCommand(new QGraphicsRectItem(10, 10, 50, 50), scene));
    }
    // Stays empty unless a question came up, so it also records whether one was asked.
    QString asked;
    QTimer answerer;
    connect(&answerer, &QTimer::timeout, this, [&asked] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (box && box->isVisible()) {
            asked = box->text();
            // Cancel must leave the window open, which is why visibility below is expected to
            // equal "drawn".
            box->button(QMessageBox::Cancel)->click();
        }
    });
    // Started before the key and left repeating, since the first ticks may come before the box is
    // visible.
    answerer.start(10);

    // As the exit button: the save question only when there is something to save.
    QTest::keyClick(window.get(), Qt::Key_Q, Qt::ControlModifier);
    QCOMPARE(!asked.isEmpty(), drawn);
    QCOMPARE(window->isVisible(), drawn);
}

// A focused tool button would take Space as a click and keep it from turning the page.
void TestKeyboardShortcuts::noToolButtonTakesFocus()
{
    QList<QToolButton *> buttons;
    const QList<QWidget *> bars = {window->toolBar, window->colorToolBar, window->contentsToolBar,
                                   window->shapeToolBar, window->thicknessToolBar};
    for (QWidget *bar : bars) {
        buttons += bar->findChildren<QToolButton *>();
    }
    // The tool box of a slide with an answer and a link.
    Toolbox::instance()->setQuestion(QStringLiteral("42"),
                                     {QUrl(QStringLiteral("https://example.org/"))});
    buttons += Toolbox::instance()->findChildren<QToolButton *>();
    // Without a lower bound, here 51, a search that found no buttons would let the loop below pass
    // without checking anything.
    QVERIFY(buttons.size() >= 27 + 21 + 3);
    for (const QToolButton *button : buttons) {
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
    }
}

QTEST_MAIN(TestKeyboardShortcuts)
#include "tst_keyboardshortcuts.moc"
