// Whatever closes (the contents, the calculator, the keypad, the countdown, the save question), the
// keyboard comes back to the main window, and a dialog that opens takes it while it is open.

#include "../display/pdffixture.h"
#include "../mainwindowfixture.h"

#include "annotation/addcommand.h"
#include "annotation/scene.h"
#include "display/pdfview.h"
#include "shell/mainwindow.h"
#include "toolbars/toolbar.h"
#include "tools/countdowntimer.h"
#include "tools/keypad.h"
#include "tools/tocwidget.h"

#include <QApplication>
#include <QDir>
#include <QGraphicsRectItem>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QUndoStack>
#include <QtTest>

#include <memory>

namespace {

// Waits for the modal dialog that a button opens, notes whether it has the keyboard, and closes it
// as the teacher would: with its own button or by typing a number into the keypad.
class DialogCloser : public QObject
{
public:
    explicit DialogCloser(const QString &how) : how(how)
    {
        connect(&timer, &QTimer::timeout, this, &DialogCloser::poll);
        timer.start(10);
    }

    bool seen = false;
    bool hadKeyboard = false;

private:
    void poll()
    {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog || !dialog->isVisible()) {
            return;
        }
        // The dialog is given the keyboard as it opens; allow it the moment that takes.
        if (QApplication::activeWindow() != dialog && ++waited < 50) {
            return;
        }
        timer.stop();
        seen = true;
        hadKeyboard = QApplication::activeWindow() == dialog;
        if (auto *keypad = qobject_cast<Keypad *>(dialog); keypad && how == QLatin1String("1")) {
            keypad->numberEdit->setText(how);
            keypad->goButton->click();
        } else if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
            box->button(QMessageBox::Cancel)->click();
        } else if (auto *toc = qobject_cast<TocWidget *>(dialog)) {
            toc->closeButton->click();
        } else {
            dialog->close();
        }
    }

    QString how;
    QTimer timer;
    int waited = 0;
};

} // namespace

class TestFocusKeeper : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void contentsAtStart();
    void afterDialog_data();
    void afterDialog();
    void countdownTakesNoKeyboard();

private:
    QTemporaryDir dir;
    QString originalDir;
    std::unique_ptr<MainWindow> window;
};

void TestFocusKeeper::initTestCase()
{
    Q_INIT_RESOURCE(resources);
    QVERIFY(dir.isValid());
    originalDir = QDir::currentPath();
    QVERIFY(PdfFixture::writeBook(dir.path(), 3));
    QVERIFY(QDir::setCurrent(dir.path()));
}

void TestFocusKeeper::cleanupTestCase()
{
    QDir::setCurrent(originalDir);
}

void TestFocusKeeper::init()
{
    QVERIFY(MainWindowFixture::open(window));
    QTRY_COMPARE(window->pdfView->currentIndex, 0);
    // The window has the keyboard from the start (offscreen gives it; under X the program asks).
    QTRY_COMPARE(QApplication::activeWindow(), window.get());
}

void TestFocusKeeper::cleanup()
{
    for (Scene *scene : window->pdfView->scenes) {
        scene->undoStack->setClean();
    }
    window->countDownTimer->close();
    window.reset();
}

void TestFocusKeeper::contentsAtStart()
{
    // Shown beside the window, as at every start: it takes the keyboard, so Escape reaches it.
    window->tocWidget->show();
    QTRY_COMPARE(QApplication::activeWindow(), window->tocWidget);
    QTest::keyClick(window->tocWidget, Qt::Key_Escape);
    QVERIFY(window->tocWidget->isHidden());
    QTRY_COMPARE(QApplication::activeWindow(), window.get());

    // Closed with its KAPAT instead, the keyboard comes back just the same.
    window->tocWidget->show();
    QTRY_COMPARE(QApplication::activeWindow(), window->tocWidget);
    window->tocWidget->closeButton->click();
    QTRY_COMPARE(QApplication::activeWindow(), window.get());
}

void TestFocusKeeper::afterDialog_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("drawn");
    QTest::newRow("table of contents") << "toc" << "KAPAT" << false;
    QTest::newRow("calculator") << "calc" << "KAPAT" << false;
    QTest::newRow("keypad cancelled") << "goToPage" << "İPTAL" << false;
    QTest::newRow("keypad to a page") << "goToPage" << "1" << false;
    QTest::newRow("keypad of the countdown") << "countdown" << "1" << false;
    QTest::newRow("save question cancelled") << "exit" << "İptal" << true;
}

void TestFocusKeeper::afterDialog()
{
    QFETCH(QString, button);
    QFETCH(QString, how);
    QFETCH(bool, drawn);
    ToolBar *bar = window->toolBar;
    const QHash<QString, QToolButton *> buttons = {
        {QStringLiteral("toc"), bar->tocButton},
        {QStringLiteral("calc"), bar->calcButton},
        {QStringLiteral("goToPage"), bar->goToPageButton},
        {QStringLiteral("countdown"), bar->countDownTimerButton},
        {QStringLiteral("exit"), bar->exitButton},
    };
    if (drawn) {
        Scene *scene = window->pdfView->currentScene();
        scene->undoStack->push(new AddCommand(new QGraphicsRectItem(10, 10, 50, 50), scene));
    }

    DialogCloser closer(how);
    buttons.value(button)->click();

    QVERIFY(closer.seen);
    QVERIFY(closer.hadKeyboard);
    QVERIFY(window->isVisible());
    QTRY_COMPARE(QApplication::activeWindow(), window.get());
    // And a key reaches the window's shortcuts again.
    const int page = window->pdfView->currentIndex;
    QTest::keyClick(QApplication::activeWindow(), Qt::Key_PageDown);
    QCOMPARE(window->pdfView->currentIndex, page + 1);
}

void TestFocusKeeper::countdownTakesNoKeyboard()
{
    DialogCloser closer(QStringLiteral("1"));
    window->toolBar->countDownTimerButton->click();
    QVERIFY(window->countDownTimer->isVisible());
    QTRY_COMPARE(QApplication::activeWindow(), window.get());
    // Stopped from its button, as the teacher stops it.
    DialogCloser stopper(QStringLiteral("İPTAL"));
    window->toolBar->countDownTimerButton->click();
    QVERIFY(stopper.seen);
    QVERIFY(window->countDownTimer->isHidden());
    QTRY_COMPARE(QApplication::activeWindow(), window.get());
}

QTEST_MAIN(TestFocusKeeper)
#include "tst_focuskeeper.moc"
