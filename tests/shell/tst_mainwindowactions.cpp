// boardbook-test: sanitized
// The main window's button actions on the view in front: with no document every one of them does
// nothing, and with a book each reaches the page on screen, after closing the open secondary bar.

#include "../display/pdffixture.h"
#include "../mainwindowfixture.h"

#include "annotation/addcommand.h"
#include "annotation/scene.h"
#include "display/pagescene.h"
#include "display/pdfview.h"
#include "shell/mainwindow.h"
#include "toolbars/colortoolbar.h"
#include "toolbars/contentstoolbar.h"
#include "toolbars/shapetoolbar.h"
#include "toolbars/thicknesstoolbar.h"
#include "toolbars/toolbar.h"

#include <QDir>
#include <QGraphicsRectItem>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUndoStack>
#include <QtTest>

#include <functional>
#include <memory>

// Clicks the buttons of the main window's bars with the mouse and reads the effect from the book
// view and the scene of its current page. Tests name a button by a short string; button() turns it
// into the widget of the present window and press() opens the secondary bar that holds it before
// clicking. Each test opens its own window through openWindow(), on the book folder or on a folder
// without a book, and cleanup() destroys it. The tests together show what belongs to the view (the
// tool), to a single page (pen and zoom) and to the page's undo stack.
class TestMainWindowActions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    // Must stay the first test: Qt Test runs the slots in the order of their declaration, and the
    // later ones load a book into the same process.
    void noDocumentEveryActionDoesNothing();
    void toolButtons_data();
    void toolButtons();
    void widthButtons_data();
    void widthButtons();
    void colorButtons_data();
    void colorButtons();
    void penBelongsToThePage();
    void pageAndZoomButtons();
    void undoRedoAndClearAll();
    void undoClosesTheColourBarFirst();

private:
    void openWindow(const QString &folder);
    QToolButton *button(const QString &name) const;
    // Opens the bar that holds the button, as the teacher has to, and clicks the button.
    void press(QToolButton *button);
    // Looked up anew at every call, so after a page turn it gives another scene. A test that needs
    // the earlier one has to keep the pointer.
    Scene *scene() const { return window->pdfView->currentScene(); }

    QTemporaryDir dir;
    QString originalDir;
    QString bookFolder;
    std::unique_ptr<MainWindow> window;
};

// Makes two starting places in one temporary folder: "book" with an encrypted three-page PDF and
// its data.ini, and the folder itself, which has no data folder and so stands for a start without
// a book.
void TestMainWindowActions::initTestCase()
{
    Q_INIT_RESOURCE(resources);
    QVERIFY(dir.isValid());
    originalDir = QDir::currentPath();
    bookFolder = dir.filePath(QStringLiteral("book"));
    QVERIFY(QDir().mkpath(bookFolder + QStringLiteral("/data")));
    const QString plain = dir.filePath(QStringLiteral("plain.pdf"));
    QVERIFY(PdfFixture::writePdf(plain, 3));
    QVERIFY(PdfFixture::encrypt(plain, bookFolder + QStringLiteral("/data/book.pdf")));
    // The file object closes at the end of this function, which puts the settings on disk before
    // the first window reads them.
    QFile ini(bookFolder + QStringLiteral("/data/data.ini"));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[Info]\npdfName=book.pdf\ndocumentPassword=" + PdfFixture::ownerPassword() + "\n");
}

void TestMainWindowActions::cleanupTestCase()
{
    // Leaves the temporary folder before the QTemporaryDir member deletes it.
    QDir::setCurrent(originalDir);
}

void TestMainWindowActions::cleanup()
{
    window.reset();
}

// The working directory has to be set first, because the window looks for its book relative to it.
void TestMainWindowActions::openWindow(const QString &folder)
{
    QVERIFY(QDir::setCurrent(folder));
    QVERIFY(MainWindowFixture::open(window));
}

// The table is built once and outlives the windows, so it stores functions that take a window and
// not button pointers, which would dangle as soon as cleanup() destroyed the window they came
// from. A new button needs an entry here before a table can name it.
QToolButton *TestMainWindowActions::button(const QString &name) const
{
    // The buttons by short name, for the tables.
    static const QHash<QString, std::function<QToolButton *(MainWindow *)>> members = {
        {QStringLiteral("leftPrevious"),
         [](MainWindow *w) { return w->toolBar->leftPreviousButton; }},
        {QStringLiteral("leftNext"), [](MainWindow *w) { return w->toolBar->leftNextButton; }},
        {QStringLiteral("rightPrevious"),
         [](MainWindow *w) { return w->toolBar->rightPreviousButton; }},
        {QStringLiteral("rightNext"), [](MainWindow *w) { return w->toolBar->rightNextButton; }},
        {QStringLiteral("zoomIn"), [](MainWindow *w) { return w->toolBar->zoomInButton; }},
        {QStringLiteral("zoomOut"), [](MainWindow *w) { return w->toolBar->zoomOutButton; }},
        {QStringLiteral("undo"), [](MainWindow *w) { return w->toolBar->undoButton; }},
        {QStringLiteral("redo"), [](MainWindow *w) { return w->toolBar->redoButton; }},
        {QStringLiteral("eraser"), [](MainWindow *w) { return w->toolBar->eraserButton; }},
        {QStringLiteral("clearAll"), [](MainWindow *w) { return w->toolBar->clearAllButton; }},
        {QStringLiteral("arrow"), [](MainWindow *w) { return w->toolBar->arrowButton; }},
        {QStringLiteral("hand"), [](MainWindow *w) { return w->toolBar->handButton; }},
        {QStringLiteral("draw"), [](MainWindow *w) { return w->toolBar->drawButton; }},
        {QStringLiteral("highlight"), [](MainWindow *w) { return w->toolBar->highlightButton; }},
        {QStringLiteral("line"), [](MainWindow *w) { return w->toolBar->lineButton; }},
        {QStringLiteral("rectangle"),
         [](MainWindow *w) { return w->shapeToolBar->rectangleButton; }},
        {QStringLiteral("ellipse"), [](MainWindow *w) { return w->shapeToolBar->ellipseButton; }},
        {QStringLiteral("triangle"), [](MainWindow *w) { return w->shapeToolBar->triangleButton; }},
        {QStringLiteral("curtain"),
         [](MainWindow *w) { return w->contentsToolBar->curtainButton; }},
        {QStringLiteral("file"), [](MainWindow *w) { return w->contentsToolBar->fileButton; }},
        {QStringLiteral("image"), [](MainWindow *w) { return w->contentsToolBar->imageButton; }},
        {QStringLiteral("audio"), [](MainWindow *w) { return w->contentsToolBar->audioButton; }},
        {QStringLiteral("video"), [](MainWindow *w) { return w->contentsToolBar->videoButton; }},
        {QStringLiteral("youtube"),
         [](MainWindow *w) { return w->contentsToolBar->youtubeButton; }},
        {QStringLiteral("url"), [](MainWindow *w) { return w->contentsToolBar->urlButton; }},
        {QStringLiteral("width1"), [](MainWindow *w) { return w->thicknessToolBar->width1Button; }},
        {QStringLiteral("width2"), [](MainWindow *w) { return w->thicknessToolBar->width2Button; }},
        {QStringLiteral("width3"), [](MainWindow *w) { return w->thicknessToolBar->width3Button; }},
        {QStringLiteral("width4"), [](MainWindow *w) { return w->thicknessToolBar->width4Button; }},
        {QStringLiteral("width5"), [](MainWindow *w) { return w->thicknessToolBar->width5Button; }},
        {QStringLiteral("width6"), [](MainWindow *w) { return w->thicknessToolBar->width6Button; }},
        {QStringLiteral("black"), [](MainWindow *w) { return w->colorToolBar->blackButton; }},
        {QStringLiteral("red"), [](MainWindow *w) { return w->colorToolBar->redButton; }},
        {QStringLiteral("green"), [](MainWindow *w) { return w->colorToolBar->greenButton; }},
        {QStringLiteral("blue"), [](MainWindow *w) { return w->colorToolBar->blueButton; }},
        {QStringLiteral("yellow"), [](MainWindow *w) { return w->colorToolBar->yellowButton; }},
    };
    // An unknown name gives null, which press() reports as a failure instead of clicking.
    const auto found = members.find(name);
    return found == members.end() ? nullptr : (*found)(window.get());
}

// Finds the bar by the button's direct parent. For "red" that is the colour bar, so the colour
// button is clicked first and then red; a button of the main bar matches no entry and is clicked
// straight away.
void TestMainWindowActions::press(QToolButton *pressed)
{
    // Returns before the null pointer is used below.
    QVERIFY(pressed);
    const QList<std::pair<QWidget *, QToolButton *>> bars = {
        {window->shapeToolBar, window->toolBar->shapeButton},
        {window->contentsToolBar, window->toolBar->multimediaButton},
        {window->colorToolBar, window->toolBar->colorButton},
        {window->thicknessToolBar, window->toolBar->widthButton},
    };
    for (const auto &[bar, toggle] : bars) {
        if (pressed->parentWidget() == bar) {
            QTest::mouseClick(toggle, Qt::LeftButton);
            // The toggle opens a bar that was closed. When two buttons of one bar are pressed in a
            // row, as rectangle and ellipse are, this also shows that the first press closed the
            // bar again.
            QVERIFY(bar->isVisible());
        }
    }
    QTest::mouseClick(pressed, Qt::LeftButton);
}

void TestMainWindowActions::noDocumentEveryActionDoesNothing()
{
    // Runs first, while the process has no document: started outside a book folder.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^Pdf file read error: ")));
    // This folder has no data folder, so the start logs the read error announced above. Qt Test
    // fails the test if an announced message does not come.
    openWindow(dir.path());
    // Past both start-up timers: the book view found nothing to load.
    QTest::qWait(300);
    PdfView *view = window->pdfView;
    // QCOMPARE wants the same type on both sides, hence the cast to the base class.
    QCOMPARE(window->currentView(), static_cast<View *>(view));
    // Every button of the actions, in the bars' order.
    const QStringList all = {QStringLiteral("leftPrevious"),  QStringLiteral("leftNext"),
                             QStringLiteral("rightPrevious"), QStringLiteral("rightNext"),
                             QStringLiteral("zoomIn"),        QStringLiteral("zoomOut"),
                             QStringLiteral("undo"),          QStringLiteral("redo"),
                             QStringLiteral("eraser"),        QStringLiteral("clearAll"),
                             QStringLiteral("arrow"),         QStringLiteral("hand"),
                             QStringLiteral("draw"),          QStringLiteral("highlight"),
                             QStringLiteral("line"),          QStringLiteral("rectangle"),
                             QStringLiteral("ellipse"),       QStringLiteral("triangle"),
                             QStringLiteral("curtain"),       QStringLiteral("file"),
                             QStringLiteral("image"),         QStringLiteral("audio"),
                             QStringLiteral("video"),         QStringLiteral("youtube"),
                             QStringLiteral("url"),           QStringLiteral("width1"),
                             QStringLiteral("width2"),        QStringLiteral("width3"),
                             QStringLiteral("width4"),        QStringLiteral("width5"),
                             QStringLiteral("width6"),        QStringLiteral("black"),
                             QStringLiteral("red"),           QStringLiteral("green"),
                             QStringLiteral("blue"),          QStringLiteral("yellow")};
    for (const QString &name : all) {
        press(button(name));
        // -1 in both the count and the index means that no document is there; a page button must
        // not move either of them, not even to 0.
        QCOMPARE(view->sceneCount, -1);
        QCOMPARE(view->currentIndex, -1);
        // Draw with its cross cursor is the state at the start. It has to survive the arrow, hand
        // and shape buttons as well, so the tool is checked after every press.
        QCOMPARE(view->toolMode, int(Tool::Draw));
        QCOMPARE(int(view->cursor().shape()), int(Qt::CrossCursor));
        QVERIFY(!view->scene());
        QVERIFY(!window->currentView()->hasUnsavedChanges());
    }
    QVERIFY(window->isVisible());
}

// Pairs the short name that button() understands with the tool the click must select; the enum
// values become int to match the column.
void TestMainWindowActions::toolButtons_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("tool");
    const QList<std::pair<const char *, int>> rows = {
        {"arrow", Tool::Arrow},         {"hand", Tool::Hand},
        {"eraser", Tool::Eraser},       {"highlight", Tool::Highlight},
        {"draw", Tool::Draw},           {"line", Tool::Line},
        {"rectangle", Tool::Rectangle}, {"ellipse", Tool::Ellipse},
        {"triangle", Tool::Triangle},   {"curtain", Tool::Curtain},
        {"file", Tool::File},           {"image", Tool::Image},
        {"audio", Tool::Audio},         {"video", Tool::Video},
        {"youtube", Tool::Youtube},     {"url", Tool::Url}};
    for (const auto &[name, tool] : rows) {
        QTest::newRow(name) << QString::fromLatin1(name) << tool;
    }
}

// The view is first put on a different tool, so that a button without effect cannot pass: the
// "draw" row starts from Arrow, the others from Draw.
void TestMainWindowActions::toolButtons()
{
    QFETCH(QString, name);
    QFETCH(int, tool);
    openWindow(bookFolder);
    QTRY_COMPARE(window->pdfView->currentIndex, 0);
    // Start from a tool that no row picks.
    window->pdfView->setTool(Tool::Draw == tool ? Tool::Arrow : Tool::Draw);
    press(button(name));
    QCOMPARE(window->pdfView->toolMode, tool);
    // The view and the page's scene each hold the tool, and both must have changed.
    QCOMPARE(scene()->toolMode, tool);
    // The tool stays with the view when the page turns.
    press(window->toolBar->rightNextButton);
    QCOMPARE(window->pdfView->currentIndex, 1);
    // This is the scene of page 1, which was not on screen when the button was pressed; the view
    // has to hand its tool on.
    QCOMPARE(scene()->toolMode, tool);
}

void TestMainWindowActions::widthButtons_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("width");
    // The pen is two wider than the button's number: width1 gives 3 and width6 gives 8.
    for (int i = 1; i <= 6; ++i) {
        QTest::addRow("width%d", i) << QStringLiteral("width%1").arg(i) << i + 2;
    }
}

void TestMainWindowActions::widthButtons()
{
    QFETCH(QString, name);
    QFETCH(int, width);
    openWindow(bookFolder);
    QTRY_COMPARE(window->pdfView->currentIndex, 0);
    press(button(name));
    QCOMPARE(scene()->pen.width(), width);
}

// The colours are wrapped in QColor because the column's type must match exactly; a bare Qt::red
// is an enum value.
void TestMainWindowActions::colorButtons_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QColor>("color");
    QTest::newRow("red") << "red" << QColor(Qt::red);
    QTest::newRow("green") << "green" << QColor(Qt::green);
    QTest::newRow("blue") << "blue" << QColor(Qt::blue);
    QTest::newRow("yellow") << "yellow" << QColor(Qt::yellow);
    QTest::newRow("black") << "black" << QColor(Qt::black);
}

void TestMainWindowActions::colorButtons()
{
    QFETCH(QString, name);
    QFETCH(QColor, color);
    openWindow(bookFolder);
    QTRY_COMPARE(window->pdfView->currentIndex, 0);
    // No row expects magenta. A new page's pen is black, so without this the "black" row would
    // pass even if the button did nothing.
    scene()->setPenColor(Qt::magenta);
    press(button(name));
    QCOMPARE(scene()->pen.color(), color);
    // The colour is set on the pen's brush, which must stay a solid fill for strokes to be drawn
    // plainly.
    QCOMPARE(scene()->pen.brush().style(), Qt::SolidPattern);
}

// The counterpart of the tool test: colour and width stay with the page they were set on. Page 0
// becomes red and 8 wide, page 1 still has the black pen of width 5, and going back finds red and
// 8 again.
void TestMainWindowActions::penBelongsToThePage()
{
    openWindow(bookFolder);
    QTRY_COMPARE(window->pdfView->currentIndex, 0);
    press(button(QStringLiteral("red")));
    press(button(QStringLiteral("width6")));
    Scene *first = scene();
    press(window->toolBar->leftNextButton);
    QCOMPARE(scene()->pen.color(), QColor(Qt::black));
    QCOMPARE(scene()->pen.width(), 5);
    press(window->toolBar->leftPreviousButton);
    // The same object, not an equal one: the view keeps the scene of a page that was left, and
    // with it the pen.
    QCOMPARE(scene(), first);
    QCOMPARE(scene()->pen.color(), QColor(Qt::red));
    QCOMPARE(scene()->pen.width(), 8);
}

// Walks the pages past both ends: previous on 0 stays at 0, two steps reach 2, a third stays at 2,
// and previous gives 1. The left and right buttons are mixed because both pairs must move the same
// view.
void TestMainWindowActions::pageAndZoomButtons()
{
    openWindow(bookFolder);
    QTRY_COMPARE(window->pdfView->currentIndex, 0);
    PdfView *view = window->pdfView;
    press(window->toolBar->leftPreviousButton);
    QCOMPARE(view->currentIndex, 0);
    press(window->toolBar->rightNextButton);
    press(window->toolBar->leftNextButton);
    QCOMPARE(view->currentIndex, 2);
    press(window->toolBar->rightNextButton);
    QCOMPARE(view->currentIndex, 2);
    press(window->toolBar->rightPreviousButton);
    QCOMPARE(view->currentIndex, 1);

    // Read after the page turns, so it is the fit against which page 1 is measured; zooming out
    // must not go below it.
    const double fit = view->baseZoom;
    press(window->toolBar->zoomOutButton);
    QCOMPARE(scene()->zoomFactor, fit);
    press(window->toolBar->zoomInButton);
    press(window->toolBar->zoomInButton);
    // Two steps of 0.1 each. Such sums are not exact in binary, so the result is compared with a
    // margin.
    QVERIFY(qAbs(scene()->zoomFactor - (fit + 0.2)) < 1e-9);
    press(window->toolBar->zoomOutButton);
    press(window->toolBar->zoomOutButton);
    // QCOMPARE compares doubles approximately, so the rounding left by two steps up and two down
    // does not matter.
    QCOMPARE(scene()->zoomFactor, fit);
}

// Clearing the page is a step on the undo stack like any other. The rectangle is drawn, cleared,
// brought back by the first undo, removed by the second and drawn again by redo. Its pointer
// remains usable while it is out of the scene, which is how rect->scene() can be asked at each
// stage.
void TestMainWindowActions::undoRedoAndClearAll()
{
    openWindow(bookFolder);
    QTRY_COMPARE(window->pdfView->currentIndex, 0);
    auto *rect = new QGraphicsRectItem(10, 10, 40, 40);
    scene()->undoStack->push(new AddCommand(rect, scene()));
    press(window->toolBar->clearAllButton);
    QVERIFY(!rect->scene());
    press(window->toolBar->undoButton);
    QCOMPARE(rect->scene(), scene());
    press(window->toolBar->undoButton);
    QVERIFY(!rect->scene());
    // Both steps are undone, so the stack is back at its clean starting point although it still
    // holds commands to redo.
    QVERIFY(!window->pdfView->hasUnsavedChanges());
    press(window->toolBar->redoButton);
    QCOMPARE(rect->scene(), scene());
    QVERIFY(window->pdfView->hasUnsavedChanges());
}

// Checks an order, not just a result: the open bar must close before the undo happens. The moment
// is caught through the colour button's toggled signal.
void TestMainWindowActions::undoClosesTheColourBarFirst()
{
    openWindow(bookFolder);
    QTRY_COMPARE(window->pdfView->currentIndex, 0);
    auto *rect = new QGraphicsRectItem(10, 10, 40, 40);
    scene()->undoStack->push(new AddCommand(rect, scene()));
    // Clicked directly, since press() opens a bar just for a button that lies on it.
    QTest::mouseClick(window->toolBar->colorButton, Qt::LeftButton);
    QVERIFY(window->colorToolBar->isVisible());
    // Starts as true so that the test fails if the signal does not come at all.
    bool undoneWhenClosed = true;
    connect(window->toolBar->colorButton, &QToolButton::toggled, this,
            [&undoneWhenClosed, rect](bool checked) {
                if (!checked) {
                    // At the moment the bar closes, a rectangle still in its scene means the undo
                    // has not run yet.
                    undoneWhenClosed = !rect->scene();
                }
            });
    // The undo button lies on the main bar, so press() leaves the colour bar open for the action
    // itself to close.
    press(window->toolBar->undoButton);
    QVERIFY(!undoneWhenClosed);
    QVERIFY(!rect->scene());
    QVERIFY(!window->colorToolBar->isVisible());
    QVERIFY(!window->toolBar->colorButton->isChecked());
}

QTEST_MAIN(TestMainWindowActions)
#include "tst_mainwindowactions.moc"
