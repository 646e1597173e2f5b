// The four floating bars as the main window opens, places and closes them: one at a time above its
// toggle, closed by any action and by the window's next show, left alone by minimise and exit.

#include "../mainwindowfixture.h"

#include "shell/mainwindow.h"
#include "toolbars/colortoolbar.h"
#include "toolbars/contentstoolbar.h"
#include "toolbars/shapetoolbar.h"
#include "toolbars/thicknesstoolbar.h"
#include "toolbars/toolbar.h"

#include <QDir>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>

// Opens a main window for each test row, clicks its buttons with the mouse and then compares which
// toggle is checked and which bar is visible. One index ties the two together: toggles() and
// bars() list their widgets in the same order, and checkOnlyOpen() walks both lists in step. The
// window is destroyed after each row, so no row sees what another left open. The working directory
// is changed once for the whole class and put back at the end.
class TestSecondaryBars : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void opensAboveItsToggle_data();
    void opensAboveItsToggle();
    void anotherToggleTakesOver();
    void uncheckingClosesWithoutOpeningAnother();
    void pickingFromABarClosesIt_data();
    void pickingFromABarClosesIt();
    void anActionClosesTheOpenBar_data();
    void anActionClosesTheOpenBar();
    void minimiseAndExitLeaveTheBarsAlone();
    void showEventClosesTheBars();

private:
    QList<QToolButton *> toggles() const;
    QList<QWidget *> bars() const;
    // The bar that a toggle opens, by the same index.
    void checkOnlyOpen(int index);

    // Removed along with the test object, which is after cleanupTestCase() has moved the process
    // out of it.
    QTemporaryDir dir;
    QString originalDir;
    std::unique_ptr<MainWindow> window;
};

void TestSecondaryBars::initTestCase()
{
    // Qt does not register resources from a static library by itself, so it is done here before a
    // window needs its icons.
    Q_INIT_RESOURCE(resources);
    QVERIFY(dir.isValid());
    // Has to be read before setCurrent() below, or the way back would lead to the temporary
    // folder.
    originalDir = QDir::currentPath();
    // No book here: the window opens anyway, with empty views.
    QVERIFY(QDir::setCurrent(dir.path()));
}

void TestSecondaryBars::cleanupTestCase()
{
    QDir::setCurrent(originalDir);
}

void TestSecondaryBars::init()
{
    // Announced before the window opens, so that the message is caught whenever it comes. QtTest
    // fails a test whose announced message never arrives, so this also checks that the unreadable
    // book is reported.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^Pdf file read error: ")));
    QVERIFY(MainWindowFixture::open(window));
}

void TestSecondaryBars::cleanup()
{
    window.reset();
}

// The order is a contract with bars(): the toggle at an index opens the bar at the same index. The
// data rows use these numbers too, so a new pair goes at the same place in both lists.
QList<QToolButton *> TestSecondaryBars::toggles() const
{
    return {window->toolBar->shapeButton, window->toolBar->multimediaButton,
            window->toolBar->colorButton, window->toolBar->widthButton};
}

QList<QWidget *> TestSecondaryBars::bars() const
{
    return {window->shapeToolBar, window->contentsToolBar, window->colorToolBar,
            window->thicknessToolBar};
}

// An index of -1 matches no position and so demands that all four are closed. A failed comparison
// leaves only this helper: the failure is recorded, but the calling test runs on.
void TestSecondaryBars::checkOnlyOpen(int index)
{
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(toggles().at(i)->isChecked(), i == index);
        QCOMPARE(bars().at(i)->isVisible(), i == index);
    }
}

void TestSecondaryBars::opensAboveItsToggle_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("shift");
    QTest::newRow("shapes") << 0 << 0;
    QTest::newRow("contents, 150 further left") << 1 << -150;
    QTest::newRow("colours") << 2 << 0;
    QTest::newRow("widths") << 3 << 0;
}

void TestSecondaryBars::opensAboveItsToggle()
{
    QFETCH(int, index);
    QFETCH(int, shift);
    QToolButton *toggle = toggles().at(index);
    QTest::mouseClick(toggle, Qt::LeftButton);
    checkOnlyOpen(index);
    // The left edge follows the toggle and the top is 70 above the bottom of the stack: a stack
    // 800 high puts the bar at y = 730.
    const QPoint expected(toggle->geometry().left() + shift, window->stackedWidget->height() - 70);
    QCOMPARE(bars().at(index)->pos(), expected);
    // Shows that the window was laid out at a real size, so the y compared above does not come
    // from a collapsed stack.
    QVERIFY(window->stackedWidget->height() > 500);
}

void TestSecondaryBars::anotherToggleTakesOver()
{
    QTest::mouseClick(window->toolBar->shapeButton, Qt::LeftButton);
    checkOnlyOpen(0);
    // Created after the first click, so it counts only what the click on the colour toggle causes.
    QSignalSpy shapeToggled(window->toolBar->shapeButton, &QToolButton::toggled);
    QTest::mouseClick(window->toolBar->colorButton, Qt::LeftButton);
    checkOnlyOpen(2);
    // The shape toggle was unchecked with its signals blocked: its handler never ran.
    QCOMPARE(shapeToggled.count(), 0);
    QCOMPARE(window->colorToolBar->pos().x(), window->toolBar->colorButton->geometry().left());
}

void TestSecondaryBars::uncheckingClosesWithoutOpeningAnother()
{
    QTest::mouseClick(window->toolBar->widthButton, Qt::LeftButton);
    checkOnlyOpen(3);
    QTest::mouseClick(window->toolBar->widthButton, Qt::LeftButton);
    checkOnlyOpen(-1);
}

void TestSecondaryBars::pickingFromABarClosesIt_data()
{
    QTest::addColumn<int>("bar");
    QTest::addColumn<int>("button");
    const char *const names[] = {"shape", "content", "colour", "width"};
    // Buttons per bar, in the order of bars(), which makes 21 rows. A number above the real count
    // would send at() past the end of the list; one below it would leave buttons untested.
    const int sizes[] = {3, 7, 5, 6};
    for (int bar = 0; bar < 4; ++bar) {
        for (int button = 0; button < sizes[bar]; ++button) {
            QTest::addRow("%s %d", names[bar], button) << bar << button;
        }
    }
}

void TestSecondaryBars::pickingFromABarClosesIt()
{
    QFETCH(int, bar);
    QFETCH(int, button);
    QTest::mouseClick(toggles().at(bar), Qt::LeftButton);
    checkOnlyOpen(bar);
    const QList<QToolButton *> buttons = bars().at(bar)->findChildren<QToolButton *>();
    QToolButton *picked = buttons.at(button);
    QTest::mouseClick(picked, Qt::LeftButton);
    checkOnlyOpen(-1);
}

void TestSecondaryBars::anActionClosesTheOpenBar_data()
{
    QTest::addColumn<QString>("button");
    // Each name must also be a key of the table in anActionClosesTheOpenBar().
    for (const char *name : {"leftPreviousButton", "leftNextButton", "rightPreviousButton",
                             "rightNextButton", "zoomInButton", "zoomOutButton", "undoButton",
                             "redoButton", "eraserButton", "clearAllButton", "arrowButton",
                             "handButton", "drawButton", "highlightButton", "lineButton"}) {
        QTest::newRow(name) << QString::fromLatin1(name);
    }
}

void TestSecondaryBars::anActionClosesTheOpenBar()
{
    QFETCH(QString, button);
    static const QHash<QString, QToolButton *ToolBar::*> members = {
        {QStringLiteral("leftPreviousButton"), &ToolBar::leftPreviousButton},
        {QStringLiteral("leftNextButton"), &ToolBar::leftNextButton},
        {QStringLiteral("rightPreviousButton"), &ToolBar::rightPreviousButton},
        {QStringLiteral("rightNextButton"), &ToolBar::rightNextButton},
        {QStringLiteral("zoomInButton"), &ToolBar::zoomInButton},
        {QStringLiteral("zoomOutButton"), &ToolBar::zoomOutButton},
        {QStringLiteral("undoButton"), &ToolBar::undoButton},
        {QStringLiteral("redoButton"), &ToolBar::redoButton},
        {QStringLiteral("eraserButton"), &ToolBar::eraserButton},
        {QStringLiteral("clearAllButton"), &ToolBar::clearAllButton},
        {QStringLiteral("arrowButton"), &ToolBar::arrowButton},
        {QStringLiteral("handButton"), &ToolBar::handButton},
        {QStringLiteral("drawButton"), &ToolBar::drawButton},
        {QStringLiteral("highlightButton"), &ToolBar::highlightButton},
        {QStringLiteral("lineButton"), &ToolBar::lineButton},
    };
    // An unknown name would give a null member pointer here, which must not be dereferenced.
    QToolButton *action = window->toolBar->*members.value(button);
    // One window serves all four bars. That works because each round ends with every toggle
    // unchecked, so the next click opens a bar again.
    for (int index = 0; index < 4; ++index) {
        QTest::mouseClick(toggles().at(index), Qt::LeftButton);
        checkOnlyOpen(index);
        QTest::mouseClick(action, Qt::LeftButton);
        checkOnlyOpen(-1);
    }
}

void TestSecondaryBars::minimiseAndExitLeaveTheBarsAlone()
{
    QTest::mouseClick(window->toolBar->colorButton, Qt::LeftButton);
    QTest::mouseClick(window->toolBar->minimizeButton, Qt::LeftButton);
    // Only the toggle is looked at, not the bar: a child of a hidden window does not count as
    // visible, whatever its own state.
    QVERIFY(window->toolBar->colorButton->isChecked());
    QTest::mouseClick(window->toolBar->exitButton, Qt::LeftButton);
    QVERIFY(!window->isVisible());
    QVERIFY(window->toolBar->colorButton->isChecked());
}

void TestSecondaryBars::showEventClosesTheBars()
{
    QTest::mouseClick(window->toolBar->multimediaButton, Qt::LeftButton);
    checkOnlyOpen(1);
    // Restoring a minimised window shows it again.
    window->hide();
    // Qt shows children again with their parent unless they were hidden explicitly, so the open
    // bar would come back here if the window did not close it.
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    checkOnlyOpen(-1);
}

QTEST_MAIN(TestSecondaryBars)
#include "tst_secondarybars.moc"
