// boardbook-test: sanitized
// The blank board: one 5000 × 5000 sheet per book page, the sheet of the page asked for with Draw
// selected on every change, no page turning or zoom of its own, and its drawings through
// scribble.ini.

#include "pdffixture.h"

#include "annotation/addcommand.h"
#include "annotation/scene.h"
#include "base/screenscale.h"
#include "display/pdfdocument.h"
#include "display/scribbleview.h"

#include <QDir>
#include <QFile>
#include <QGraphicsRectItem>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

#include <memory>

// Builds boards on whatever document the PdfDocument singleton holds, so each test loads its book
// before constructing a ScribbleView. The working directory is moved into a temporary folder,
// which is where the relative path ./user/scribble.ini then lands. The drawing tests write with
// one board, let it go out of scope, and look at what a second board finds while it is
// constructed. They start by deleting the user folder, because files and the screen scale outlive
// a single test.
class TestScribbleView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void noDocumentNoSheets();
    void oneSheetPerPage();
    void eachChangeSelectsDraw();
    void pageButtonsAndZoomDoNothing();
    void drawingsComeBackOnTheirSheet();
    void drawingsFollowTheScreen_data();
    void drawingsFollowTheScreen();

private:
    QTemporaryDir dir;
    QString originalDir;
};

void TestScribbleView::initTestCase()
{
    // Qt needs this explicit call for resources compiled into a static library, as the linker may
    // otherwise drop their initialiser.
    Q_INIT_RESOURCE(resources);
    QVERIFY(dir.isValid());
    QVERIFY(PdfFixture::writePdf(dir.filePath(QStringLiteral("seven.pdf")), 7));
    originalDir = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
}

void TestScribbleView::cleanupTestCase()
{
    // Leaves the temporary folder before dir's destructor deletes it; some platforms refuse to
    // remove a process's current directory.
    QDir::setCurrent(originalDir);
}

void TestScribbleView::noDocumentNoSheets()
{
    // This load is meant to fail. What counts is the state it leaves in the singleton, checked on
    // the next line.
    PdfDocument::instance().load(dir.filePath(QStringLiteral("missing.pdf")), {});
    QVERIFY(!PdfDocument::instance().isLoaded());
    ScribbleView board(nullptr);
    // Without a document the count is -1, not 0, so code looping or comparing against sceneCount
    // must allow for a negative value.
    QCOMPARE(board.sceneCount, -1);
    QVERIFY(board.scenes.isEmpty());
    board.goToPage(0);
    QCOMPARE(board.currentIndex, -1);
    QVERIFY(!board.scene());
}

void TestScribbleView::oneSheetPerPage()
{
    QVERIFY(PdfDocument::instance().load(dir.filePath(QStringLiteral("seven.pdf")), {}));
    ScribbleView board(nullptr);
    QCOMPARE(board.sceneCount, 7);
    for (int i = 0; i < board.sceneCount; ++i) {
        QCOMPARE(board.scenes.at(i)->pageIndex, i);
        // The side is 5000 at the scale in force here; drawingsFollowTheScreen checks that it
        // grows and shrinks with ScreenScale::factor().
        QCOMPARE(board.scenes.at(i)->sceneRect(), QRectF(0, 0, 5000, 5000));
        QVERIFY(board.scenes.at(i)->items().isEmpty());
    }
    // Nothing is shown until the book announces its page.
    QCOMPARE(board.currentIndex, -1);
}

void TestScribbleView::eachChangeSelectsDraw()
{
    QVERIFY(PdfDocument::instance().load(dir.filePath(QStringLiteral("seven.pdf")), {}));
    ScribbleView board(nullptr);
    board.goToPage(5);
    // QCOMPARE wants both sides of one type, and scene() returns the base class pointer.
    QCOMPARE(board.scene(), static_cast<QGraphicsScene *>(board.scenes.at(5)));
    QCOMPARE(board.currentIndex, 5);
    QCOMPARE(board.scenes.at(5)->toolMode, Tool::Draw);
    QCOMPARE(board.cursor().shape(), Qt::CrossCursor);

    // Line shows the same cross as Draw, so the cursor alone can't tell them apart; the tool modes
    // are compared after the next page change.
    board.setTool(Tool::Line);
    QCOMPARE(board.cursor().shape(), Qt::CrossCursor);
    board.goToPage(6);
    // The tool is held twice, as an int in the view and as a Tool in each sheet, and a page change
    // must set both.
    QCOMPARE(board.toolMode, int(Tool::Draw));
    QCOMPARE(board.scenes.at(6)->toolMode, Tool::Draw);
    board.setTool(Tool::Hand);
    board.goToPage(5);
    QCOMPARE(board.scenes.at(5)->toolMode, Tool::Draw);
    QCOMPARE(board.cursor().shape(), Qt::CrossCursor);

    // Seven sheets have indexes 0 to 6. An index outside is ignored, not clamped: clamping would
    // give 6 or 0 instead of 5.
    for (int outside : {7, -1}) {
        board.goToPage(outside);
        QCOMPARE(board.currentIndex, 5);
    }
}

void TestScribbleView::pageButtonsAndZoomDoNothing()
{
    QVERIFY(PdfDocument::instance().load(dir.filePath(QStringLiteral("seven.pdf")), {}));
    ScribbleView board(nullptr);
    board.goToPage(3);
    board.nextPage();
    board.previousPage();
    board.zoomIn();
    board.zoomOut();
    QCOMPARE(board.currentIndex, 3);
    QCOMPARE(board.transform(), QTransform());
    QCOMPARE(board.scenes.at(3)->zoomFactor, 1.0);
}

void TestScribbleView::drawingsComeBackOnTheirSheet()
{
    QVERIFY(PdfDocument::instance().load(dir.filePath(QStringLiteral("seven.pdf")), {}));
    QDir(QStringLiteral("user")).removeRecursively();
    {
        ScribbleView board(nullptr);
        Scene *sheet = board.scenes.at(5);
        auto *rect = new QGraphicsRectItem(QRectF(4000, 4500, 300, 200));
        // Pushing runs the command's redo at once, which puts the rectangle on the sheet and makes
        // the board count as changed.
        sheet->undoStack->push(new AddCommand(rect, sheet));
        QVERIFY(board.hasUnsavedChanges());
        QVERIFY(board.writeAnnotations(QStringLiteral("./user/scribble.ini")));
    }
    ScribbleView board(nullptr);
    // Drawings read from the file are the saved state, so they must not count as changes.
    QVERIFY(!board.hasUnsavedChanges());
    for (int i = 0; i < board.sceneCount; ++i) {
        const QList<QGraphicsItem *> items = board.scenes.at(i)->items();
        QCOMPARE(items.size(), i == 5 ? 1 : 0);
        if (i == 5) {
            QCOMPARE(items.first()->type(), int(QGraphicsRectItem::Type));
            QCOMPARE(static_cast<QGraphicsRectItem *>(items.first())->rect(),
                     QRectF(4000, 4500, 300, 200));
        }
    }
}

void TestScribbleView::drawingsFollowTheScreen_data()
{
    QTest::addColumn<QSize>("drawnOn");
    QTest::addColumn<QSize>("readOn");
    QTest::newRow("1366 x 768 laptop to 1920 x 1080 board")
        << QSize(1366, 768) << QSize(1920, 1080);
    QTest::newRow("1920 x 1080 board to 3840 x 2160 board")
        << QSize(1920, 1080) << QSize(3840, 2160);
    // The shape of the screen changes too: the width shrinks 3.75 times, the height 2.8125 times.
    // The test still expects one ratio for both axes, so a drawing keeps its proportions.
    QTest::newRow("3840 x 2160 board to 1024 x 768 projector")
        << QSize(3840, 2160) << QSize(1024, 768);
}

// A sheet is drawn at the screen's scale: a drawing written on one screen comes back on another at
// the same place of the sheet, in the same proportion to the screen.
void TestScribbleView::drawingsFollowTheScreen()
{
    QFETCH(QSize, drawnOn);
    QFETCH(QSize, readOn);
    // The screen size is static state. The guard restores it on every way out, including the early
    // return of a failed check, so later rows and tests start at the design size.
    const auto designScreen = qScopeGuard([] {
        ScreenScale::setScreenSize(QSize(ScreenScale::DesignWidth, ScreenScale::DesignHeight));
    });
    QVERIFY(PdfDocument::instance().load(dir.filePath(QStringLiteral("seven.pdf")), {}));
    QDir(QStringLiteral("user")).removeRecursively();
    const QRectF drawn(400, 450, 300, 200);
    // Set before the board is built, because the sheets get their size during construction.
    ScreenScale::setScreenSize(drawnOn);
    // Kept now, since factor() answers for the new screen after the next setScreenSize.
    const double drawnScale = ScreenScale::factor();
    {
        ScribbleView board(nullptr);
        Scene *sheet = board.scenes.at(2);
        QCOMPARE(sheet->sceneRect().width(), ScribbleView::SheetSide * drawnScale);
        auto *rect = new QGraphicsRectItem(drawn);
        sheet->undoStack->push(new AddCommand(rect, sheet));
        QVERIFY(board.writeAnnotations(QStringLiteral("./user/scribble.ini")));
    }
    ScreenScale::setScreenSize(readOn);
    const double ratio = ScreenScale::factor() / drawnScale;
    ScribbleView board(nullptr);
    const QList<QGraphicsItem *> items = board.scenes.at(2)->items();
    QCOMPARE(items.size(), 1);
    const QRectF read = static_cast<QGraphicsRectItem *>(items.first())->rect();
    // Position and size scale alike: with a ratio of 2, the rectangle at 400,450 of 300 x 200
    // would be expected at 800,900 with 600 x 400.
    const QRectF expected(drawn.x() * ratio, drawn.y() * ratio, drawn.width() * ratio,
                          drawn.height() * ratio);
    // The tolerance absorbs floating-point rounding from scaling and from the trip through the
    // file.
    QVERIFY2(qAbs(read.x() - expected.x()) < 1e-6 && qAbs(read.y() - expected.y()) < 1e-6
                 && qAbs(read.width() - expected.width()) < 1e-6
                 && qAbs(read.height() - expected.height()) < 1e-6,
             qPrintable(QStringLiteral("read %1,%2 %3 x %4")
                            .arg(read.x())
                            .arg(read.y())
                            .arg(read.width())
                            .arg(read.height())));
}

QTEST_MAIN(TestScribbleView)
#include "tst_scribbleview.moc"
