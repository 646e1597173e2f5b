// boardbook-test: sanitized
// The blank board: one 5000 × 5000 sheet per book page, the sheet of the page asked for with Draw
// selected on every change, no page turning or zoom of its own, and its drawings through
// scribble.ini.

#include "pdffixture.h"

#include "annotation/addcommand.h"
#include "annotation/scene.h"
#include "display/pdfdocument.h"
#include "display/scribbleview.h"

#include <QDir>
#include <QFile>
#include <QGraphicsRectItem>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

#include <memory>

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

private:
    QTemporaryDir dir;
    QString originalDir;
};

void TestScribbleView::initTestCase()
{
    Q_INIT_RESOURCE(resources);
    QVERIFY(dir.isValid());
    QVERIFY(PdfFixture::writePdf(dir.filePath(QStringLiteral("seven.pdf")), 7));
    originalDir = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
}

void TestScribbleView::cleanupTestCase()
{
    QDir::setCurrent(originalDir);
}

void TestScribbleView::noDocumentNoSheets()
{
    PdfDocument::instance().load(dir.filePath(QStringLiteral("missing.pdf")), {});
    QVERIFY(!PdfDocument::instance().isLoaded());
    ScribbleView board(nullptr);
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
    QCOMPARE(board.scene(), static_cast<QGraphicsScene *>(board.scenes.at(5)));
    QCOMPARE(board.currentIndex, 5);
    QCOMPARE(board.scenes.at(5)->toolMode, Tool::Draw);
    QCOMPARE(board.cursor().shape(), Qt::CrossCursor);

    board.setTool(Tool::Line);
    QCOMPARE(board.cursor().shape(), Qt::CrossCursor);
    board.goToPage(6);
    QCOMPARE(board.toolMode, int(Tool::Draw));
    QCOMPARE(board.scenes.at(6)->toolMode, Tool::Draw);
    board.setTool(Tool::Hand);
    board.goToPage(5);
    QCOMPARE(board.scenes.at(5)->toolMode, Tool::Draw);
    QCOMPARE(board.cursor().shape(), Qt::CrossCursor);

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
        sheet->undoStack->push(new AddCommand(rect, sheet));
        QVERIFY(board.hasUnsavedChanges());
        QVERIFY(board.writeAnnotations(QStringLiteral("./user/scribble.ini")));
    }
    ScribbleView board(nullptr);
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

QTEST_MAIN(TestScribbleView)
#include "tst_scribbleview.moc"
