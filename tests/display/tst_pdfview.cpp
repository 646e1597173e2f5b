// boardbook-test: sanitized
// The book view and its page scenes: loading, page turns and their signal, the zoom steps and
// limits, the rescale of every kind of page item (also the ones only undo can bring back), and the
// release of the picture of a page turned away from. Each test loads its own fixture book into the
// one document service; the working folder is an empty one, so no book content or saved drawings
// are read.

#include "pdffixture.h"

#include "annotation/addcommand.h"
#include "annotation/curtainitem.h"
#include "annotation/fileitem.h"
#include "annotation/movecommand.h"
#include "annotation/removecommand.h"
#include "annotation/strokeitem.h"
#include "content/answerbox.h"
#include "content/answerbutton.h"
#include "content/editorcurtainitem.h"
#include "content/editorpermanentcurtainitem.h"
#include "content/filebutton.h"
#include "content/zoombutton.h"
#include "display/pagepictures.h"
#include "display/pagescene.h"
#include "display/pdfdocument.h"
#include "display/pdfview.h"
#include "display/renderservice.h"

#include <QDir>
#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsPixmapItem>
#include <QGraphicsPolygonItem>
#include <QGraphicsRectItem>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

namespace {

// Sets the fit zoom that the tests compare with, since that zoom is this height divided by the
// page height of 842 points, corrected for the screen resolution.
constexpr int ViewHeight = 700;

// Waits until the render workers have delivered every picture asked for.
bool settled()
{
    // qWaitFor keeps the event loop running while it polls, so pictures can still be delivered to
    // the scenes. After 30 seconds it gives up and returns false, which the callers turn into a
    // failure with QVERIFY.
    return QTest::qWaitFor([] { return RenderService::instance()->isIdle(); }, 30000);
}

// Scales about the origin, position and size alike, because a zoom moves the whole page away from
// its top left corner at (0, 0).
QRectF scaled(const QRectF &r, double f)
{
    return QRectF(r.x() * f, r.y() * f, r.width() * f, r.height() * f);
}

// The tolerance is absolute and meant for scene coordinates. Zooming in and out multiplies by
// factors that are not exact in binary, so an exact comparison would fail on rounding alone.
bool fuzzyEqual(const QRectF &a, const QRectF &b)
{
    return std::abs(a.x() - b.x()) < 1e-6 && std::abs(a.y() - b.y()) < 1e-6
           && std::abs(a.width() - b.width()) < 1e-6 && std::abs(a.height() - b.height()) < 1e-6;
}

bool fuzzyEqual(const QPointF &a, const QPointF &b)
{
    return std::abs(a.x() - b.x()) < 1e-6 && std::abs(a.y() - b.y()) < 1e-6;
}

// The caller must pass a path item, as the cast is not checked. The points are in the item's own
// coordinates, so a move offset does not show in them.
QList<QPointF> pathPoints(const QGraphicsItem *item)
{
    const QPainterPath path = static_cast<const QGraphicsPathItem *>(item)->path();
    QList<QPointF> points;
    for (int i = 0; i < path.elementCount(); ++i) {
        points << QPointF(path.elementAt(i));
    }
    return points;
}

// The geometry that a rescale must scale, in one comparable form per kind of item.
QList<QPointF> geometry(const QGraphicsItem *item)
{
    // The position goes first, so that every kind of item is also compared by its move offset and
    // not just by its inner shape.
    QList<QPointF> g{item->pos()};
    switch (item->type()) {
    // The bare numbers are the Type values of Qt's own items: 2 is a path, 3 a rectangle, 4 an
    // ellipse, 5 a polygon and 6 a line.
    case 2:
        return g + pathPoints(item);
    case 3:
    case QGraphicsItem::UserType + 6:
    case QGraphicsItem::UserType + 8:
    case QGraphicsItem::UserType + 9: {
        // The three user types share this branch with the plain rectangle because they are read
        // through QGraphicsRectItem too. Two opposite corners are enough to show both a wrong
        // place and a wrong size.
        const QRectF r = static_cast<const QGraphicsRectItem *>(item)->rect();
        return g << r.topLeft() << r.bottomRight();
    }
    case 4: {
        const QRectF r = static_cast<const QGraphicsEllipseItem *>(item)->rect();
        return g << r.topLeft() << r.bottomRight();
    }
    case 5:
        return g + static_cast<const QGraphicsPolygonItem *>(item)->polygon().toList();
    case 6: {
        const QLineF l = static_cast<const QGraphicsLineItem *>(item)->line();
        return g << l.p1() << l.p2();
    }
    // A type without a branch of its own is compared by its position alone, so a change of its
    // size would go unnoticed here.
    default:
        return g;
    }
}

// Lists of different length are unequal, and testing that first also keeps b.at(i) within its
// bounds.
bool fuzzyEqual(const QList<QPointF> &a, const QList<QPointF> &b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (int i = 0; i < a.size(); ++i) {
        if (!fuzzyEqual(a.at(i), b.at(i))) {
            return false;
        }
    }
    return true;
}

// Works on its own copy, so the list taken before a zoom stays usable for the check after zooming
// back. Used on the result of geometry(), it scales the position along with the shape.
QList<QPointF> times(QList<QPointF> points, double f)
{
    for (QPointF &p : points) {
        p *= f;
    }
    return points;
}

// Needs at least one point, as the path starts at points.first(). The new item belongs to no scene
// yet; the tests hand it over through an AddCommand.
StrokeItem *stroke(const QList<QPointF> &points)
{
    QPainterPath path(points.first());
    for (int i = 1; i < points.size(); ++i) {
        path.lineTo(points.at(i));
    }
    auto *item = new StrokeItem(path);
    item->setPen(QPen(Qt::black, 5));
    return item;
}

} // namespace

// Most tests follow one pattern: load a fixture book into the service, build the view with
// makeView(), call loadPages(), then drive the view and compare its scenes. The document outlives
// a test while the view does not, so a test that needs a certain book has to load it itself. The
// tests read members of the view and scenes directly, such as currentIndex, baseZoom and
// zoomFactor.
class TestPdfView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    // Has to stay the first test. Qt Test calls the slots in the order of their declaration, and
    // the later tests leave a book in the service.
    void noDocument();
    void emptyBook();
    void onePageBook();
    void loadShowsFirstPageFitted();
    void pageChangedOnlyOnChange_data();
    void pageChangedOnlyOnChange();
    void turningAwayReleasesThePicture();
    void turningBackRendersAtTheFitZoom();
    void zoomLimits_data();
    void zoomLimits();
    void stepsInAndOutLandOnTheFitZoom_data();
    void stepsInAndOutLandOnTheFitZoom();
    void renderAtZoomScalesPictureAndItems();
    void renderWithoutPageChangesNothing();
    void rescaleEveryItemKind_data();
    void rescaleEveryItemKind();
    void polygonKeepsThreePoints();
    void erasedStrokeComesBackInPlace_data();
    void erasedStrokeComesBackInPlace();
    void movedRectangleKeepsItsPlace();
    void hidingClosesTheAnswer();

private:
    bool loadBook(const QString &name);
    PdfView *makeView();

    QTemporaryDir dir;
    // Serves as the working folder during the run and stays separate from dir, so that the fixture
    // books do not lie in it either.
    QTemporaryDir emptyFolder;
    QString originalDir;
    // Owned by the test object and deleted in cleanup(). A failing QVERIFY returns from the test
    // function at once, so a delete at the end of a test would be skipped.
    PdfView *view = nullptr;
};

void TestPdfView::initTestCase()
{
    // Registers the compiled-in resources by hand, which Qt requires when they come from a static
    // library, where the linker may drop their automatic registration.
    Q_INIT_RESOURCE(resources);
    QVERIFY(dir.isValid());
    QVERIFY(emptyFolder.isValid());
    QVERIFY(PdfFixture::writePdf(dir.filePath(QStringLiteral("five.pdf")), 5));
    QVERIFY(PdfFixture::writePdf(dir.filePath(QStringLiteral("one.pdf")), 1));
    QVERIFY(PdfFixture::writeEmptyPdf(dir.filePath(QStringLiteral("empty.pdf"))));
    // Remembered before the change below, so that cleanupTestCase() can go back.
    originalDir = QDir::currentPath();
    QVERIFY(QDir::setCurrent(emptyFolder.path()));
}

void TestPdfView::cleanupTestCase()
{
    // Leaves the temporary folder before the destructor of emptyFolder removes it; some systems
    // refuse to delete the current folder of a running process.
    QDir::setCurrent(originalDir);
}

void TestPdfView::init()
{
    view = nullptr;
}

void TestPdfView::cleanup()
{
    delete view;
    view = nullptr;
}

// The fixture books of these tests are not encrypted, hence the empty password. Loading replaces
// the document in the service, so it belongs before makeView() and loadPages().
bool TestPdfView::loadBook(const QString &name)
{
    return PdfDocument::instance().load(dir.filePath(name), QByteArray());
}

// Call it once per test: a second call would overwrite the pointer, and cleanup() would delete
// just the later view. The size is set before loadPages() because the fit zoom depends on the
// height.
PdfView *TestPdfView::makeView()
{
    view = new PdfView(nullptr);
    view->resize(900, ViewHeight);
    return view;
}

void TestPdfView::noDocument()
{
    // Runs first, while the process has no document.
    QVERIFY(!PdfDocument::instance().isLoaded());
    makeView();
    QSignalSpy changed(view, &View::pageChanged);
    view->loadPages();
    // The count is -1 without a document and 0 for a book without pages, as emptyBook() checks;
    // the two cases must stay distinct.
    QCOMPARE(view->sceneCount, -1);
    QVERIFY(view->scenes.isEmpty());
    view->goToPage(0);
    view->nextPage();
    view->zoomIn();
    view->setZoom(2.0);
    view->setTool(Tool::Hand);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(view->currentIndex, -1);
    // Choosing the hand above had no effect: without a scene the view keeps its drawing tool.
    QCOMPARE(view->toolMode, int(Tool::Draw));
    QVERIFY(!view->scene());
}

// Here a document is loaded but has no page, so page turns and zoom steps must cope with a missing
// scene although the load itself succeeded.
void TestPdfView::emptyBook()
{
    QVERIFY(loadBook(QStringLiteral("empty.pdf")));
    QCOMPARE(PdfDocument::instance().pageCount(), 0);
    makeView();
    QSignalSpy changed(view, &View::pageChanged);
    view->loadPages();
    QCOMPARE(view->sceneCount, 0);
    QVERIFY(view->scenes.isEmpty());
    view->goToPage(0);
    view->nextPage();
    view->previousPage();
    view->zoomIn();
    view->zoomOut();
    QCOMPARE(changed.count(), 0);
    QCOMPARE(view->currentIndex, -1);
    QVERIFY(!view->currentScene());
}

void TestPdfView::onePageBook()
{
    QVERIFY(loadBook(QStringLiteral("one.pdf")));
    makeView();
    QSignalSpy changed(view, &View::pageChanged);
    view->loadPages();
    // The spy exists before loadPages(), so this one signal is the announcement of the first page.
    // The four turns that follow all lead outside the book and must not add another.
    QCOMPARE(changed.count(), 1);
    view->nextPage();
    view->previousPage();
    // Index 1 equals the page count, the first index past the end, since pages count from 0.
    view->goToPage(1);
    view->goToPage(-1);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(view->currentIndex, 0);
}

void TestPdfView::loadShowsFirstPageFitted()
{
    QVERIFY(loadBook(QStringLiteral("five.pdf")));
    makeView();
    QSignalSpy changed(view, &View::pageChanged);
    view->loadPages();
    QCOMPARE(view->sceneCount, 5);
    QCOMPARE(view->scenes.size(), 5);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().first().toInt(), 0);
    QCOMPARE(view->currentIndex, 0);
    // For example, at 100 dots per inch the fit zoom is 700 / 842 * 0.72, about 0.5986. The page
    // is 842 / 72 * 100, about 1169 pixels high at zoom 1, and so 700 pixels at the fit zoom.
    QCOMPARE(view->baseZoom, ViewHeight / 842.0 * (72.0 / view->screenDpiY));
    // The fit zoom reaches each scene at loading, also those that have no picture yet.
    for (Scene *scene : qAsConst(view->scenes)) {
        QCOMPARE(scene->zoomFactor, view->baseZoom);
    }
    auto *first = static_cast<PageScene *>(view->scenes.at(0));
    QCOMPARE(view->scene(), first);
    QVERIFY(settled());
    // One pixel of slack, as a picture has a whole number of pixels while the computed height may
    // have a fraction.
    QVERIFY(qAbs(first->pageItem->pixmap().height() - ViewHeight) <= 1);
    QCOMPARE(first->sceneRect(), QRectF(first->pageItem->pixmap().rect()));
    // The first page and the two after it are rendered at loading, no other.
    for (int i = 1; i < 5; ++i) {
        // The expected value is itself a condition: isNull() must be false for pages 1 and 2 and
        // true for pages 3 and 4.
        QCOMPARE(static_cast<PageScene *>(view->scenes.at(i))->pageItem->pixmap().isNull(), i > 2);
    }
}

void TestPdfView::pageChangedOnlyOnChange_data()
{
    // Each character is one step: n for next, p for previous, a digit for goToPage() with that
    // index, and a minus sign for the negative of the digit after it.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QList<int>>("emitted");
    QTest::addColumn<int>("finalPage");
    QTest::newRow("next") << "n" << QList<int>{1} << 1;
    QTest::newRow("previous at the first page") << "p" << QList<int>{} << 0;
    QTest::newRow("the page on screen again") << "0" << QList<int>{} << 0;
    // The turn to page 4 is announced, and the step past the end is not, so a single signal
    // remains.
    QTest::newRow("to the last and past it") << "4n" << QList<int>{4} << 4;
    QTest::newRow("there and back") << "3p0" << QList<int>{3, 2, 0} << 0;
    QTest::newRow("-1") << "-1" << QList<int>{} << 0;
    QTest::newRow("the page count") << "5" << QList<int>{} << 0;
    QTest::newRow("twice the same") << "22" << QList<int>{2} << 2;
}

void TestPdfView::pageChangedOnlyOnChange()
{
    QFETCH(QString, steps);
    QFETCH(QList<int>, emitted);
    QFETCH(int, finalPage);
    QVERIFY(loadBook(QStringLiteral("five.pdf")));
    makeView();
    view->loadPages();
    // Created after loadPages(), so the signal for the first page is not counted among the steps.
    QSignalSpy changed(view, &View::pageChanged);
    for (int i = 0; i < steps.size(); ++i) {
        const QChar step = steps.at(i);
        if (step == QLatin1Char('n')) {
            view->nextPage();
        } else if (step == QLatin1Char('p')) {
            view->previousPage();
        } else if (step == QLatin1Char('-')) {
            // The ++i consumes the digit as well, so "-1" becomes one call of goToPage(-1) and the
            // loop does not read the 1 as a step of its own.
            view->goToPage(-steps.mid(++i, 1).toInt());
        } else {
            view->goToPage(step.digitValue());
        }
    }
    QList<int> got;
    for (const QList<QVariant> &arguments : qAsConst(changed)) {
        got << arguments.first().toInt();
    }
    QCOMPARE(got, emitted);
    QCOMPARE(view->currentIndex, finalPage);
    // The index alone is not enough: the scene on screen has to be the one that belongs to it.
    QCOMPARE(view->scene(), view->scenes.at(finalPage));
}

void TestPdfView::turningAwayReleasesThePicture()
{
    QVERIFY(loadBook(QStringLiteral("five.pdf")));
    makeView();
    view->loadPages();
    const auto page = [this](int i) { return static_cast<PageScene *>(view->scenes.at(i)); };
    view->nextPage();
    view->zoomIn();
    view->zoomIn();
    // From page 1 to page 3, skipping 2. Afterwards pages 3, 4 and 2 hold a picture, while 0 and 1
    // have lost theirs, including the one that was zoomed.
    view->goToPage(3);
    QVERIFY(settled());
    // Only the page on screen and its neighbours (next, previous, the one after next) hold one.
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(page(i)->pageItem->pixmap().isNull(), i < 2);
    }
    // A page visited again is rendered again.
    view->goToPage(1);
    QVERIFY(settled());
    QVERIFY(!page(1)->pageItem->pixmap().isNull());
    // Back on page 1 the pictures wanted are those of 1, 2, 0 and 3, so page 4 is the one to be
    // released.
    QVERIFY(page(4)->pageItem->pixmap().isNull());
    // The two zoom steps made on this page earlier are gone; it comes back at the fit zoom.
    QCOMPARE(page(1)->zoomFactor, view->baseZoom);
}

void TestPdfView::turningBackRendersAtTheFitZoom()
{
    QVERIFY(loadBook(QStringLiteral("five.pdf")));
    makeView();
    view->loadPages();
    auto *scene = static_cast<PageScene *>(view->currentScene());
    auto *rect = new QGraphicsRectItem(100, 100, 50, 20);
    // QUndoStack::push() runs the command's redo() at once, so the rectangle is in the scene as
    // soon as this returns.
    scene->undoStack->push(new AddCommand(rect, scene));
    QVERIFY(settled());
    const int fitHeight = scene->pageItem->pixmap().height();
    QSignalSpy changed(view, &View::pageChanged);
    view->zoomIn();
    view->zoomIn();
    QVERIFY(scene->sceneRect().height() > fitHeight);
    // Page 0 is already on screen, so this is no page change and sends no signal, yet it must
    // reset the zoom.
    view->goToPage(0);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(scene->zoomFactor, view->baseZoom);
    QCOMPARE(scene->sceneRect().height(), qreal(fitHeight));
    // There is no wait for the workers after goToPage(), so a picture of the fit size must be in
    // place when the call returns.
    QCOMPARE(scene->pageItem->pixmap().height(), fitHeight);
    // Together with the pixmap height above this shows that the picture has the right size by
    // itself and is not merely stretched to it.
    QVERIFY(scene->pageItem->transform().isIdentity());
    QVERIFY(fuzzyEqual(rect->rect(), QRectF(100, 100, 50, 20)));
}

void TestPdfView::zoomLimits_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<QString>("action");
    QTest::addColumn<double>("expected");
    // NaN stands for the fit zoom, a negative value for the fit zoom plus its magnitude.
    const double fit = qQNaN();
    QTest::newRow("zoom out at the fit zoom is refused") << fit << "out" << fit;
    QTest::newRow("fit zoom - 0.1 is refused") << fit << "fit-0.1" << fit;
    QTest::newRow("zoom in from the fit zoom") << fit << "in" << -0.1;
    // A step that would pass 4.0 is dropped as a whole and not cut down to the limit: 3.95 + 0.1
    // is 4.05, so the zoom stays at 3.95.
    QTest::newRow("3.95 + 0.1 is refused") << 3.95 << "in" << 3.95;
    QTest::newRow("3.9 + 0.1 reaches 4.0") << 3.9 << "in" << 4.0;
    QTest::newRow("4.0 is allowed") << fit << "4.0" << 4.0;
    QTest::newRow("above 4.0 is refused") << 2.0 << "4.01" << 2.0;
    QTest::newRow("zoom in at 4.0 is refused") << 4.0 << "in" << 4.0;
    QTest::newRow("zoom out from 4.0") << 4.0 << "out" << 3.9;
    // A step out that would cross the fit zoom shows the fit zoom.
    QTest::newRow("a step out across the fit zoom lands on it") << -0.05 << "out" << fit;
    QTest::newRow("setZoom to the fit zoom itself") << 2.0 << "fit" << fit;
}

void TestPdfView::zoomLimits()
{
    QFETCH(double, start);
    QFETCH(QString, action);
    QFETCH(double, expected);
    QVERIFY(loadBook(QStringLiteral("five.pdf")));
    makeView();
    view->loadPages();
    const double fit = view->baseZoom;
    // The fixed start values, from 2.0 up, have to lie above the fit zoom, or setZoom() would
    // refuse them.
    QVERIFY(fit < 1.0);
    // With a fit zoom of 0.5986, NaN gives 0.5986, -0.1 gives 0.6986 and 3.9 stays 3.9.
    const auto resolve = [fit](double z) { return qIsNaN(z) ? fit : z < 0 ? fit - z : z; };
    if (!qIsNaN(start)) {
        view->setZoom(resolve(start));
    }
    Scene *scene = view->currentScene();
    // Confirms that the start zoom was accepted, so a refused start cannot pass for a refused
    // action.
    QCOMPARE(scene->zoomFactor, resolve(start));
    if (action == QLatin1String("in")) {
        view->zoomIn();
    } else if (action == QLatin1String("out")) {
        view->zoomOut();
    } else if (action == QLatin1String("fit-0.1")) {
        view->setZoom(fit - 0.1);
    } else if (action == QLatin1String("fit")) {
        view->setZoom(fit);
    } else {
        view->setZoom(action.toDouble());
    }
    // Seventeen significant digits tell any two doubles apart, so the message shows even a
    // rounding difference.
    QVERIFY2(qAbs(scene->zoomFactor - resolve(expected)) < 1e-12,
             qPrintable(QString::number(scene->zoomFactor, 'g', 17)));
    // The page always has the size of the zoom the scene reports, and its picture becomes sharp.
    const double pageHeight = 842.0 / 72.0 * view->screenDpiY * scene->zoomFactor;
    // Checked before settled() on purpose: the scene must have its new size at once, while the
    // sharp picture may arrive later.
    QVERIFY(qAbs(scene->sceneRect().height() - pageHeight) <= 1.0);
    QVERIFY(settled());
    QVERIFY(view->pictures->isSharp());
}

void TestPdfView::stepsInAndOutLandOnTheFitZoom_data()
{
    QTest::addColumn<int>("steps");
    // With this view and page, adding and taking 0.1 fifteen times or more in floating point lands
    // below the fit zoom; the largest count ends within a step of 4.0.
    for (int steps : {1, 2, 15, 20, 34}) {
        QTest::addRow("%d steps", steps) << steps;
    }
}

void TestPdfView::stepsInAndOutLandOnTheFitZoom()
{
    QFETCH(int, steps);
    QVERIFY(loadBook(QStringLiteral("five.pdf")));
    makeView();
    view->loadPages();
    auto *scene = static_cast<PageScene *>(view->currentScene());
    const double fit = view->baseZoom;
    // If this fails, some zoomIn() calls would be refused and the steps out would no longer match
    // the steps in. The row with 34 steps needs a fit zoom of at most 0.6, about what a screen of
    // 100 dots per inch gives.
    QVERIFY(fit + steps * 0.1 <= 4.0);
    QVERIFY(settled());
    const int fitHeight = scene->pageItem->pixmap().height();
    auto *rect = new QGraphicsRectItem(100, 100, 50, 20);
    scene->undoStack->push(new AddCommand(rect, scene));
    for (int i = 0; i < steps; ++i) {
        view->zoomIn();
    }
    QVERIFY(qAbs(scene->zoomFactor - (fit + steps * 0.1)) < 1e-9);
    for (int i = 0; i < steps; ++i) {
        view->zoomOut();
    }
    // An exact comparison, because QCOMPARE allows a small tolerance for doubles and would hide
    // the rounding drift this test is about.
    QVERIFY(scene->zoomFactor == fit);
    QCOMPARE(scene->pageItem->pixmap().height(), fitHeight);
    QVERIFY(fuzzyEqual(rect->rect(), QRectF(100, 100, 50, 20)));
    // And from there the next step out is refused.
    view->zoomOut();
    QVERIFY(scene->zoomFactor == fit);
}

void TestPdfView::renderAtZoomScalesPictureAndItems()
{
    QVERIFY(loadBook(QStringLiteral("five.pdf")));
    makeView();
    view->loadPages();
    auto *scene = static_cast<PageScene *>(view->scenes.at(2));
    // Moves the scene from the fit zoom to a round starting zoom, which keeps the expected numbers
    // simple: going on to 1.1 turns 100 into 110, 50 into 55 and 20 into 22.
    scene->zoomFactor = 1.0;
    scene->renderAtZoom(1.0);
    const QSize printed = scene->pageItem->pixmap().size();
    auto *rect = new QGraphicsRectItem(100, 100, 50, 20);
    rect->setPen(QPen(Qt::red, 5));
    scene->undoStack->push(new AddCommand(rect, scene));

    scene->renderAtZoom(1.1);
    QCOMPARE(scene->zoomFactor, 1.1);
    QVERIFY(fuzzyEqual(rect->rect(), QRectF(110, 110, 55, 22)));
    // Pen widths are left out of the rescale; a line keeps its thickness at each zoom.
    QCOMPARE(rect->pen().width(), 5);
    const QSize zoomed = scene->pageItem->pixmap().size();
    QVERIFY(qAbs(zoomed.width() - printed.width() * 1.1) <= 1);
    QVERIFY(qAbs(zoomed.height() - printed.height() * 1.1) <= 1);
    QCOMPARE(scene->sceneRect(), QRectF(QPointF(0, 0), zoomed));
    QCOMPARE(scene->pageItem->pos(), QPointF(0, 0));

    // The same zoom again renders again and leaves the items alone.
    scene->renderAtZoom(1.1);
    QVERIFY(fuzzyEqual(rect->rect(), QRectF(110, 110, 55, 22)));
    scene->renderAtZoom(1.0);
    QVERIFY(fuzzyEqual(rect->rect(), QRectF(100, 100, 50, 20)));
}

void TestPdfView::renderWithoutPageChangesNothing()
{
    QVERIFY(loadBook(QStringLiteral("five.pdf")));
    makeView();
    // The book has five pages, so index 99 has no page behind it. The scene lives on the stack and
    // is gone before cleanup() deletes the view.
    PageScene scene(99, view);
    auto *rect = new QGraphicsRectItem(100, 100, 50, 20);
    scene.addItem(rect);
    scene.renderAtZoom(2.0);
    // 1.0 is the zoom a new scene starts with. Had it changed without a render, the items and the
    // reported zoom would no longer agree.
    QCOMPARE(scene.zoomFactor, 1.0);
    QVERIFY(scene.pageItem->pixmap().isNull());
    QCOMPARE(rect->rect(), QRectF(100, 100, 50, 20));
}

void TestPdfView::rescaleEveryItemKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("erased");
    // The order must match the case numbers in rescaleEveryItemKind(), since a row passes on just
    // the index.
    const char *const names[] = {"stroke",  "rectangle",   "ellipse",       "triangle",
                                 "line",    "zoom button", "answer button", "file button",
                                 "curtain", "media link",  "book curtain",  "permanent cover"};
    for (int kind = 0; kind < 12; ++kind) {
        QTest::addRow("%s", names[kind]) << kind << false;
        // Teacher items may also lie outside the scene, waiting for an undo.
        if (kind < 5 || kind == 8 || kind == 9) {
            QTest::addRow("%s, erased", names[kind]) << kind << true;
        }
    }
}

void TestPdfView::rescaleEveryItemKind()
{
    QFETCH(int, kind);
    QFETCH(bool, erased);
    QVERIFY(loadBook(QStringLiteral("five.pdf")));
    makeView();
    view->loadPages();
    auto *scene = static_cast<PageScene *>(view->currentScene());
    QGraphicsItem *item = nullptr;
    switch (kind) {
    case 0:
        item = stroke({QPointF(10, 20), QPointF(30, 25), QPointF(60, 80)});
        break;
    case 1:
        item = new QGraphicsRectItem(100, 100, 50, 20);
        break;
    case 2:
        item = new QGraphicsEllipseItem(40, 50, 30, 60);
        break;
    case 3:
        item = new QGraphicsPolygonItem(
            QPolygonF({QPointF(50, 10), QPointF(90, 70), QPointF(10, 70)}));
        break;
    case 4:
        item = new QGraphicsLineItem(5, 6, 105, 66);
        break;
    case 5:
        item = new ZoomButton(0, view);
        break;
    case 6:
        item = new AnswerButton(0, QStringLiteral("42"));
        break;
    case 7:
        item = new FileButton(0, QUrl::fromLocalFile(QStringLiteral("/tmp/a.pdf")));
        break;
    case 8:
        item = new CurtainItem(QRectF(200, 210, 120, 80));
        break;
    case 9:
        item = new FileItem(1, QUrl::fromLocalFile(QStringLiteral("/tmp/b.png")));
        break;
    case 10:
        item = new EditorCurtainItem(QRectF(30, 40, 100, 50));
        break;
    default:
        item = new EditorPermanentCurtainItem(QRectF(60, 70, 80, 90));
        break;
    }
    // Items from kind 5 on are placed by their position, so they get one well inside the page. The
    // shapes already carry their place in their geometry.
    if (kind >= 5) {
        item->setPos(120, 130);
    } else {
        // A shape moved with the Arrow tool carries its move as an offset.
        item->setPos(15, -7);
    }
    scene->undoStack->push(new AddCommand(item, scene));
    const QList<QPointF> before = geometry(item);
    // Taken while the item is still in the scene and at the fit zoom, as the reference for the
    // place check further down.
    const QRectF sceneRectBefore = item->sceneBoundingRect();
    if (erased) {
        scene->undoStack->push(new RemoveCommand(item, scene));
        QVERIFY(!item->scene());
    }

    // Two steps of 0.1 above the fit zoom: with a fit zoom of 0.5986 the factor is 0.7986 /
    // 0.5986, about 1.334.
    const double factor = (view->baseZoom + 0.2) / view->baseZoom;
    view->zoomIn();
    view->zoomIn();
    QVERIFY(qAbs(scene->zoomFactor - view->baseZoom * factor) < 1e-12);
    // For an erased item this check runs while it is outside the scene, so the rescale has to
    // reach items that are held by the undo stack alone.
    QVERIFY(fuzzyEqual(geometry(item), times(before, factor)));
    if (erased) {
        scene->undo();
        QCOMPARE(item->scene(), scene);
        // Coming back must not scale the item a second time.
        QVERIFY(fuzzyEqual(geometry(item), times(before, factor)));
    }
    if (kind < 5 || kind == 8) {
        // Geometry inside the item scales, and so does the move offset: the whole shape keeps its
        // place on the printed page (pen widths aside).
        const QRectF expected = scaled(sceneRectBefore, factor);
        // The bounding rectangle includes the pen, which does not grow with the zoom, so the
        // centres are compared with some room instead of exactly.
        const double slack = 5 * factor;
        QVERIFY(qAbs(item->sceneBoundingRect().center().x() - expected.center().x()) < slack);
        QVERIFY(qAbs(item->sceneBoundingRect().center().y() - expected.center().y()) < slack);
    }
    view->zoomOut();
    view->zoomOut();
    // Also proves that the scaling can be reversed: the steps out divide by what the steps in
    // multiplied.
    QVERIFY(fuzzyEqual(geometry(item), before));
}

void TestPdfView::polygonKeepsThreePoints()
{
    QVERIFY(loadBook(QStringLiteral("five.pdf")));
    makeView();
    view->loadPages();
    Scene *scene = view->currentScene();
    // A closed square of five points. The rescale keeps the first three and drops the rest, so the
    // triangle (10, 10), (50, 10), (50, 50) is left.
    auto *polygon = new QGraphicsPolygonItem(QPolygonF(
        {QPointF(10, 10), QPointF(50, 10), QPointF(50, 50), QPointF(10, 50), QPointF(10, 10)}));
    // Added directly and not through the undo stack, so an item that no command knows of is
    // rescaled as well.
    scene->addItem(polygon);
    view->zoomIn();
    const double f = scene->zoomFactor / view->baseZoom;
    QCOMPARE(polygon->polygon().size(), 3);
    QVERIFY(fuzzyEqual(polygon->polygon().toList(),
                       times({QPointF(10, 10), QPointF(50, 10), QPointF(50, 50)}, f)));
}

void TestPdfView::erasedStrokeComesBackInPlace_data()
{
    QTest::addColumn<QString>("removal");
    QTest::newRow("erased") << "erase";
    QTest::newRow("cleared") << "clear";
    QTest::newRow("undone") << "undo";
}

void TestPdfView::erasedStrokeComesBackInPlace()
{
    QFETCH(QString, removal);
    QVERIFY(loadBook(QStringLiteral("five.pdf")));
    makeView();
    view->loadPages();
    auto *scene = static_cast<PageScene *>(view->currentScene());
    const QList<QPointF> points{QPointF(100, 100), QPointF(150, 120), QPointF(200, 150)};
    StrokeItem *erasedStroke = stroke(points);
    // Has the same points as the other stroke but stays in the scene during the zoom, which makes
    // it the reference for where the returning stroke belongs.
    StrokeItem *keptStroke = stroke(points);
    scene->undoStack->push(new AddCommand(keptStroke, scene));
    // Pushed last, so that the single undo of the "undone" case takes away this stroke and leaves
    // the reference alone.
    scene->undoStack->push(new AddCommand(erasedStroke, scene));
    if (removal == QLatin1String("erase")) {
        // What the eraser pushes for each item it takes.
        scene->undoStack->push(new RemoveCommand(erasedStroke, scene));
    } else if (removal == QLatin1String("clear")) {
        // Clearing takes both strokes, and one undo brings both back. After that one of them is
        // removed by itself, so this case ends in the same state as the others.
        scene->clearAll();
        QVERIFY(!keptStroke->scene());
        scene->undo();
        QCOMPARE(keptStroke->scene(), scene);
        scene->undoStack->push(new RemoveCommand(erasedStroke, scene));
    } else {
        scene->undo();
    }
    QVERIFY(!erasedStroke->scene());

    view->zoomIn();
    view->zoomIn();
    if (removal == QLatin1String("undo")) {
        // Here the removal was an undo, so a redo of the addition brings the stroke back; in the
        // other cases the removal was a command and has to be undone.
        scene->redo();
    } else {
        scene->undo();
    }
    QCOMPARE(erasedStroke->scene(), scene);
    // Back exactly where the stroke that never left is: on its place on the printed page.
    const double f = scene->zoomFactor / view->baseZoom;
    QVERIFY(fuzzyEqual(pathPoints(erasedStroke), times(points, f)));
    QVERIFY(fuzzyEqual(pathPoints(erasedStroke), pathPoints(keptStroke)));
    QCOMPARE(erasedStroke->pos(), keptStroke->pos());
    QVERIFY(fuzzyEqual(erasedStroke->sceneBoundingRect(), keptStroke->sceneBoundingRect()));
}

void TestPdfView::movedRectangleKeepsItsPlace()
{
    QVERIFY(loadBook(QStringLiteral("five.pdf")));
    makeView();
    view->loadPages();
    auto *scene = static_cast<PageScene *>(view->currentScene());
    auto *rect = new QGraphicsRectItem(100, 100, 50, 20);
    scene->undoStack->push(new AddCommand(rect, scene));
    // The item is moved first and the command pushed afterwards with the position it came from,
    // here (0, 0).
    rect->setPos(30, 40);
    scene->undoStack->push(new MoveCommand(rect, QPointF(0, 0)));
    // The rectangle's own corner (100, 100) plus the offset (30, 40); the size does not change.
    const QRectF placed(130, 140, 50, 20);
    QVERIFY(fuzzyEqual(rect->mapRectToScene(rect->rect()), placed));

    view->zoomIn();
    const double f = scene->zoomFactor / view->baseZoom;
    QVERIFY(fuzzyEqual(rect->mapRectToScene(rect->rect()), scaled(placed, f)));
    // Undo and redo of the move, and of the addition, keep the zoom too.
    scene->undo();
    QVERIFY(fuzzyEqual(rect->mapRectToScene(rect->rect()), scaled(QRectF(100, 100, 50, 20), f)));
    scene->redo();
    QVERIFY(fuzzyEqual(rect->mapRectToScene(rect->rect()), scaled(placed, f)));
    // The first undo takes back the move and the second the addition, which leaves the rectangle
    // outside the scene.
    scene->undo();
    scene->undo();
    QVERIFY(!rect->scene());
    // The view stands one step above the fit zoom here, so one step in and two steps out end on
    // the fit zoom.
    view->zoomIn();
    view->zoomOut();
    view->zoomOut();
    QCOMPARE(scene->zoomFactor, view->baseZoom);
    // The commands were undone at a higher zoom than the one they are redone at. The first redo
    // brings the rectangle back, the second its offset, which must again be (30, 40) and not the
    // enlarged one.
    scene->redo();
    scene->redo();
    QVERIFY(fuzzyEqual(rect->mapRectToScene(rect->rect()), placed));
}

void TestPdfView::hidingClosesTheAnswer()
{
    QVERIFY(loadBook(QStringLiteral("one.pdf")));
    makeView();
    // Created without a parent, so it does not vanish with the view as a child window would;
    // hiding the view has to close it explicitly.
    AnswerBox box(nullptr);
    view->show();
    box.show();
    QVERIFY(box.isVisible());
    view->hide();
    QVERIFY(!box.isVisible());
}

// Generates main() with the application object that the widgets need. The .moc include after it is
// required because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestPdfView)
#include "tst_pdfview.moc"
