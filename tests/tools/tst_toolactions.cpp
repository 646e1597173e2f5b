// The main window's classroom tools: the keypad sending the book to a typed page (a printed page
// label first when the PDF has labels, a note for a page beyond the book, the book brought forward
// from the board with its buttons back), the calculator and countdown buttons, and the table of
// contents opening at start only when it has tiles.

#include "../display/pdffixture.h"
#include "../mainwindowfixture.h"

#include "display/pdfview.h"
#include "display/scribbleview.h"
#include "shell/mainwindow.h"
#include "toolbars/colortoolbar.h"
#include "toolbars/toolbar.h"
#include "tools/calculator.h"
#include "tools/countdowntimer.h"
#include "tools/keypad.h"
#include "tools/notelabel.h"
#include "tools/tocwidget.h"

#include <QApplication>
#include <QDir>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

// Opens the real main window on one of two five-page books and presses its toolbar buttons with
// the mouse. initTestCase() writes the books once: "plain" has neither page labels nor contents,
// "labelled" has both. A button that runs a modal dialog does not return from the click until the
// dialog ends, so answer() has to be called before the click; its timer then fires inside the
// dialog's own event loop. `answered` and `wrongDialog` carry the outcome back to the test, which
// checks them after the click.
class TestToolActions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void tableOfContentsAtStart_data();
    void tableOfContentsAtStart();
    void keypadGoesToPage_data();
    void keypadGoesToPage();
    void keypadBringsTheBookBackFromTheBoard();
    void calculatorButton();
    void countDownButton();

private:
    void openWindow(const QString &book);
    // Runs `act` on the next modal dialog of type T as soon as it is up; a dialog of another type is
    // closed, so a wrong dialog fails the test instead of hanging it.
    template<typename T>
    void answer(std::function<void(T *)> act);
    // Presses the button, whose action runs a keypad, and types `keys` on it; "go" or "cancel" ends.
    void useKeypad(QToolButton *button, const QString &keys, bool go);

    QTemporaryDir dir;
    QString originalDir;
    std::unique_ptr<MainWindow> window;
    // Cleared by answer() and set when a dialog of the expected type turns up; valid to read once
    // the click has returned.
    bool answered = false;
    // Class name of a dialog that was not expected, used as the failure message. It stays empty
    // when no dialog came up at all.
    QString wrongDialog;
};

void TestToolActions::initTestCase()
{
    // Resources linked in from a static library are not registered by themselves, so this does it
    // by hand.
    Q_INIT_RESOURCE(resources);
    QVERIFY(dir.isValid());
    originalDir = QDir::currentPath();
    // Shared by both books; the PDF name must match the file written in the loop below.
    const QByteArray info =
        "[Info]\npdfName=book.pdf\ndocumentPassword=" + PdfFixture::ownerPassword() + "\n";
    for (const QString &book : {QStringLiteral("plain"), QStringLiteral("labelled")}) {
        const bool labelled = book == QLatin1String("labelled");
        QVERIFY(QDir().mkpath(dir.filePath(book + QStringLiteral("/data"))));
        QVERIFY(PdfFixture::writeLabelledPdf(dir.filePath(book + QStringLiteral("/data/book.pdf")), 5, labelled));
        QFile ini(dir.filePath(book + QStringLiteral("/data/data.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(info);
        if (labelled) {
            ini.write("[Toc]\n1\\pageNumber=2\n1\\text=Kesirler\nsize=1\n");
        }
    }
}

void TestToolActions::cleanupTestCase()
{
    // Leaves the temporary folder before it is deleted, since some systems refuse to remove a
    // current folder.
    QDir::setCurrent(originalDir);
}

void TestToolActions::cleanup()
{
    // Takes the window down after a failed test too, so the next test opens its own.
    window.reset();
}

// The folder has to be changed first, because the window takes its book from the current one. The
// wait then lets the event loop run until all five pages are in the view, so that a test can go to
// any of them.
void TestToolActions::openWindow(const QString &book)
{
    QVERIFY(QDir::setCurrent(dir.filePath(book)));
    QVERIFY(MainWindowFixture::open(window));
    QTRY_COMPARE(window->pdfView->sceneCount, 5);
}

template<typename T>
void TestToolActions::answer(std::function<void(T *)> act)
{
    // Reset here so that a dialog answered earlier in the same test cannot pass for this one.
    answered = false;
    wrongDialog.clear();
    auto *poll = new QTimer(this);
    poll->setInterval(10);
    // Runs after answer() has returned, so it holds `act` by value; a reference would be dangling
    // by then.
    connect(poll, &QTimer::timeout, this, [this, poll, act] {
        QWidget *modal = QApplication::activeModalWidget();
        // The dialog is not up yet; the timer tries again 10 ms later.
        if (!modal) {
            return;
        }
        // Stopped before `act` runs, so that events handled during it cannot trigger a second
        // answer.
        poll->stop();
        // Deferred, because the timer is still in the middle of calling this lambda.
        poll->deleteLater();
        if (auto *dialog = qobject_cast<T *>(modal)) {
            answered = true;
            act(dialog);
        } else {
            wrongDialog = QString::fromLatin1(modal->metaObject()->className());
            // Ends the event loop in which the click is waiting. `answered` stays false, and the
            // test fails with the class name.
            modal->close();
        }
    });
    poll->start();
}

// `keys` may hold digits only, as no other character has a button of that name. An empty string
// presses "go" or "cancel" straight away.
void TestToolActions::useKeypad(QToolButton *button, const QString &keys, bool go)
{
    answer<Keypad>([keys, go](Keypad *keypad) {
        for (const QChar key : keys) {
            keypad->findChild<QPushButton *>(QStringLiteral("button") + key)->click();
        }
        (go ? keypad->goButton : keypad->cancelButton)->click();
    });
    QTest::mouseClick(button, Qt::LeftButton);
    // The click comes back only after the keypad has ended, so the flag is final here.
    QVERIFY2(answered, qPrintable(wrongDialog));
}

void TestToolActions::tableOfContentsAtStart_data()
{
    QTest::addColumn<QString>("book");
    QTest::addColumn<bool>("shown");

    QTest::newRow("no entries") << "plain" << false;
    QTest::newRow("one entry") << "labelled" << true;
}

void TestToolActions::tableOfContentsAtStart()
{
    QFETCH(QString, book);
    QFETCH(bool, shown);

    openWindow(book);
    if (shown) {
        // The table opens some time after the window, hence the wait instead of a plain check.
        QTRY_VERIFY(window->tocWidget->isVisible());
        // At start it must leave the main window usable; opened by its button it is modal, which
        // is how answer() finds it further down.
        QVERIFY(!window->tocWidget->isModal());
        // Closed first, so that the button has to open it anew.
        window->tocWidget->close();
    } else {
        // Well past the start-up timers.
        QTest::qWait(400);
        QVERIFY(!window->tocWidget->isVisible());
    }
    // Its button opens it either way.
    answer<TocWidget>([](TocWidget *toc) { toc->closeButton->click(); });
    QTest::mouseClick(window->toolBar->tocButton, Qt::LeftButton);
    QVERIFY2(answered, qPrintable(wrongDialog));
}

void TestToolActions::keypadGoesToPage_data()
{
    QTest::addColumn<QString>("book");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("go");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("note");

    // Every row starts on the second page (index 1).
    QTest::newRow("plain page") << "plain"
                                << "4" << true << 3 << "";
    QTest::newRow("plain last page") << "plain"
                                     << "5" << true << 4 << "";
    // The first number past the end: the page stays and the note gives the page count.
    QTest::newRow("plain beyond") << "plain"
                                  << "6" << true << 1 << "Kitapta 5 sayfa var.";
    QTest::newRow("plain far beyond") << "plain"
                                      << "9999" << true << 1 << "Kitapta 5 sayfa var.";
    // An empty field yields the number 0, which neither turns the page nor brings up a note.
    QTest::newRow("plain empty field") << "plain"
                                       << "" << true << 1 << "";
    // The typed 4 is dropped with the dialog.
    QTest::newRow("plain cancelled") << "plain"
                                     << "4" << false << 1 << "";
    // The last three pages of this book carry the labels 10, 11 and 12, at the indexes 2, 3 and 4.
    QTest::newRow("label") << "labelled"
                           << "11" << true << 3 << "";
    // Larger than the page count and still found, because labels are searched before the number is
    // held against the five pages.
    QTest::newRow("label beyond the page count") << "labelled"
                                                 << "10" << true << 2 << "";
    // The zeros must not spoil the match with the label 12.
    QTest::newRow("label with leading zeros") << "labelled"
                                              << "0012" << true << 4 << "";
    // No page is labelled 4, so it is taken as a plain page number and gives index 3.
    QTest::newRow("not a label") << "labelled"
                                 << "4" << true << 3 << "";
    // Fails both ways, as a label and as one of five pages.
    QTest::newRow("no such label or page") << "labelled"
                                           << "13" << true << 1 << "Kitapta 5 sayfa var.";
}

void TestToolActions::keypadGoesToPage()
{
    QFETCH(QString, book);
    QFETCH(QString, keys);
    QFETCH(bool, go);
    QFETCH(int, page);
    QFETCH(QString, note);

    openWindow(book);
    window->tocWidget->close();
    // Index 1 is no target of the rows that move, so a page that stays put cannot be mistaken for
    // one that was reached.
    window->pdfView->goToPage(1);
    // Opens the colour bar so that the keypad's button can be seen to close it.
    QTest::mouseClick(window->toolBar->colorButton, Qt::LeftButton);
    QVERIFY(window->colorToolBar->isVisible());

    useKeypad(window->toolBar->goToPageButton, keys, go);
    QVERIFY(!window->colorToolBar->isVisible());
    QCOMPARE(window->pdfView->currentIndex, page);
    QCOMPARE(window->stackedWidget->currentWidget(), window->pdfView);
    QStringList notes;
    // A note that has been hidden may still exist as a child of the view, so only visible ones are
    // gathered.
    for (const NoteLabel *shown : window->pdfView->findChildren<NoteLabel *>()) {
        if (shown->isVisible()) {
            notes << shown->text();
        }
    }
    // Compares the whole list: exactly one note with this text, or none.
    QCOMPARE(notes, note.isEmpty() ? QStringList() : QStringList(note));
}

void TestToolActions::keypadBringsTheBookBackFromTheBoard()
{
    openWindow(QStringLiteral("plain"));
    ToolBar *bar = window->toolBar;
    // The buttons for turning pages, zooming and multimedia act on the book, so they are disabled
    // while the board is in front.
    const QList<QToolButton *> bookButtons = {bar->leftPreviousButton,  bar->leftNextButton,
                                              bar->rightPreviousButton, bar->rightNextButton,
                                              bar->zoomInButton,        bar->zoomOutButton,
                                              bar->multimediaButton};
    QTest::mouseClick(bar->scribbleButton, Qt::LeftButton);
    QCOMPARE(window->stackedWidget->currentWidget(), static_cast<QWidget *>(window->scribbleView));
    for (QToolButton *button : bookButtons) {
        QVERIFY(!button->isEnabled());
    }

    useKeypad(bar->goToPageButton, QStringLiteral("3"), true);
    QCOMPARE(window->stackedWidget->currentWidget(), window->pdfView);
    // The book was on its first page, so index 2 shows that the page was turned as well as the
    // view changed.
    QCOMPARE(window->pdfView->currentIndex, 2);
    for (QToolButton *button : bookButtons) {
        QVERIFY(button->isEnabled());
    }
}

void TestToolActions::calculatorButton()
{
    openWindow(QStringLiteral("plain"));
    QTest::mouseClick(window->toolBar->colorButton, Qt::LeftButton);
    // Becomes null by itself when the calculator is destroyed, which is how the end of the test
    // tells a deleted window from a hidden one.
    QPointer<Calculator> shown;
    answer<Calculator>([&shown](Calculator *calculator) {
        shown = calculator;
        // With no parent to delete it, the calculator has to be freed by the action that opened
        // it.
        QVERIFY(!calculator->parent());
        calculator->close();
    });
    QTest::mouseClick(window->toolBar->calcButton, Qt::LeftButton);
    QVERIFY2(answered, qPrintable(wrongDialog));
    QVERIFY(!window->colorToolBar->isVisible());
    // Built for one use: gone, with its memory, once it has closed.
    QVERIFY(!shown);
}

void TestToolActions::countDownButton()
{
    openWindow(QStringLiteral("plain"));
    // Unlike the calculator, this one object serves all the presses below, so the pointer stays
    // usable throughout.
    CountDownTimer *countdown = window->countDownTimer;
    QVERIFY(!countdown->isVisible());

    useKeypad(window->toolBar->countDownTimerButton, QStringLiteral("25"), true);
    QVERIFY(countdown->isVisible());
    // The number typed on the keypad is taken as minutes.
    QCOMPARE(countdown->shownTime(), QStringLiteral("00:25:00"));

    // The next press stops and hides the countdown before the keypad opens; cancelling leaves it so.
    answer<Keypad>([countdown](Keypad *keypad) {
        // Checked from inside the answer, the one moment when the second keypad is open.
        QVERIFY(!countdown->isVisible());
        keypad->cancelButton->click();
    });
    QTest::mouseClick(window->toolBar->countDownTimerButton, Qt::LeftButton);
    QVERIFY2(answered, qPrintable(wrongDialog));
    QVERIFY(!countdown->isVisible());
    // A stopped countdown shows no time at all, which differs from the 00:00:00 of one that has
    // run out.
    QVERIFY(countdown->shownTime().isEmpty());
    QCOMPARE(countdown->lcdNumber->intValue(), 0);

    // Starts again after the cancelled keypad, with 1500 minutes, which are 25 hours and must not
    // wrap at a day.
    useKeypad(window->toolBar->countDownTimerButton, QStringLiteral("1500"), true);
    QVERIFY(countdown->isVisible());
    QCOMPARE(countdown->shownTime(), QStringLiteral("25:00:00"));
}

QTEST_MAIN(TestToolActions)
#include "tst_toolactions.moc"
