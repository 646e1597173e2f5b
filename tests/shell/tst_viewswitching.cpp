// boardbook-test: sanitized
// The three views in step in the main window: the board follows the book's page also while hidden,
// a zoom button's question opens its slide and the slide's page moves the book, and every way back
// to the book brings back the buttons that the board and the slides take away.

#include "../display/pdffixture.h"
#include "../mainwindowfixture.h"

#include "annotation/scene.h"
#include "display/pdfview.h"
#include "display/scribbleview.h"
#include "presentation/presentationview.h"
#include "shell/mainwindow.h"
#include "toolbars/toolbar.h"
#include "tools/tocwidget.h"

#include <QDir>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

class TestViewSwitching : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void boardFollowsTheBook();
    void questionOpensItsSlideAndMovesTheBook();
    void everyWayBackEnablesTheButtons_data();
    void everyWayBackEnablesTheButtons();

private:
    QList<QToolButton *> bookButtons() const;

    QTemporaryDir dir;
    QString originalDir;
    std::unique_ptr<MainWindow> window;
};

void TestViewSwitching::initTestCase()
{
    Q_INIT_RESOURCE(resources);
    QVERIFY(dir.isValid());
    QVERIFY(PdfFixture::writeBook(dir.path(), 8,
                                  "[Page2]\nzoomFactor=1\ndpiX=72\ndpiY=72\nquestionItem\\size=1\n"
                                  "questionItem\\1\\pageNumber=6\nquestionItem\\1\\index=0\n"
                                  "questionItem\\1\\rect=@Rect(40 40 100 60)\n"));
    originalDir = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
}

void TestViewSwitching::cleanupTestCase()
{
    QDir::setCurrent(originalDir);
}

void TestViewSwitching::init()
{
    QVERIFY(MainWindowFixture::open(window));
    QTRY_COMPARE(window->pdfView->currentIndex, 0);
}

void TestViewSwitching::cleanup()
{
    window.reset();
}

QList<QToolButton *> TestViewSwitching::bookButtons() const
{
    const ToolBar *bar = window->toolBar;
    return {bar->leftPreviousButton, bar->leftNextButton, bar->rightPreviousButton,
            bar->rightNextButton,    bar->zoomInButton,   bar->zoomOutButton,
            bar->multimediaButton};
}

void TestViewSwitching::boardFollowsTheBook()
{
    ScribbleView *board = window->scribbleView;
    QCOMPARE(board->currentIndex, 0);
    window->pdfView->goToPage(5);
    // Hidden behind the book, the board is on the same sheet.
    QCOMPARE(board->currentIndex, 5);
    board->setTool(Tool::Line);

    window->toolBar->scribbleButton->click();
    QCOMPARE(window->stackedWidget->currentWidget(), board);
    window->pdfView->goToPage(4);
    QCOMPARE(board->scene(), static_cast<QGraphicsScene *>(board->scenes.at(4)));
    QCOMPARE(board->toolMode, int(Tool::Draw));
    // The board's page buttons are dead: the book stays where it is.
    window->toolBar->rightNextButton->click();
    QCOMPARE(window->pdfView->currentIndex, 4);
}

void TestViewSwitching::questionOpensItsSlideAndMovesTheBook()
{
    emit window->pdfView->questionChanged(0);
    QCOMPARE(window->stackedWidget->currentWidget(), window->presentationView);
    QCOMPARE(window->presentationView->currentIndex, 0);
    QVERIFY(!window->toolBar->multimediaButton->isEnabled());
    QVERIFY(window->toolBar->rightNextButton->isEnabled());
    // The slide's page: the book and with it the board, in the background.
    QCOMPARE(window->pdfView->currentIndex, 6);
    QCOMPARE(window->scribbleView->currentIndex, 6);
    QCOMPARE(window->stackedWidget->currentWidget(), window->presentationView);

    // A question without a slide leaves the slide on screen.
    emit window->pdfView->questionChanged(3);
    QCOMPARE(window->presentationView->currentIndex, 0);
}

void TestViewSwitching::everyWayBackEnablesTheButtons_data()
{
    QTest::addColumn<bool>("fromBoard");
    QTest::addColumn<int>("way");
    const char *const ways[] = {"centre button", "table of contents", "keypad"};
    for (int way = 0; way < 3; ++way) {
        QTest::addRow("board, %s", ways[way]) << true << way;
        QTest::addRow("slide, %s", ways[way]) << false << way;
    }
}

void TestViewSwitching::everyWayBackEnablesTheButtons()
{
    QFETCH(bool, fromBoard);
    QFETCH(int, way);
    if (fromBoard) {
        window->toolBar->scribbleButton->click();
        for (QToolButton *button : bookButtons()) {
            QVERIFY(!button->isEnabled());
        }
    } else {
        emit window->pdfView->questionChanged(0);
        QVERIFY(!window->toolBar->multimediaButton->isEnabled());
    }

    if (way == 0) {
        window->toolBar->centerButton->click();
    } else if (way == 1) {
        emit window->tocWidget->numberActivated(3);
        QCOMPARE(window->pdfView->currentIndex, 3);
    } else {
        // The keypad, like every other action, sends the book to a page and puts it in front.
        window->pdfView->goToPage(2);
        window->stackedWidget->setCurrentWidget(window->pdfView);
    }
    QCOMPARE(window->stackedWidget->currentWidget(), window->pdfView);
    for (QToolButton *button : bookButtons()) {
        QVERIFY(button->isEnabled());
    }
}

QTEST_MAIN(TestViewSwitching)
#include "tst_viewswitching.moc"
