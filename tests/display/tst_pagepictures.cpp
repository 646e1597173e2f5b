// boardbook-test: sanitized
// The book view's pictures from the render workers: a turn after prefetch only swaps pictures, at
// most the page and its three neighbours hold one, a render for a page turned away from never
// reaches it, the pen draws while a render is held, a storm of zoom steps renders only its last
// step, zoomed tiles equal the synchronous render, and panning renders the tiles coming into view.
// A zoom step from a settled page is a swap of pictures rendered ahead, what is rendered ahead gives
// way to a turn and waits while another view is in front, and a step beyond it renders the visible
// part in one band a worker.

#include "pdffixture.h"
#include "rendergate.h"

#include "annotation/itemtypes.h"
#include "annotation/toolmode.h"
#include "display/pagepictures.h"
#include "display/pagescene.h"
#include "display/pagetiles.h"
#include "display/pdfdocument.h"
#include "display/pdfpage.h"
#include "display/pdfview.h"
#include "display/renderservice.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QDir>
#include <QGraphicsPixmapItem>
#include <QMouseEvent>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

bool settled()
{
    return QTest::qWaitFor([] { return RenderService::instance()->isIdle(); }, 60000);
}

// Lets a held render go and waits for the workers before the gate goes, whatever the test found.
class GateOpener
{
public:
    explicit GateOpener(RenderGate &gate) : gate(gate) {}
    ~GateOpener()
    {
        gate.release();
        settled();
    }

private:
    RenderGate &gate;
};

QImage renderSynchronous(int page, double zoom)
{
    const std::unique_ptr<PdfPage> pdfPage = PdfDocument::instance().page(page);
    return pdfPage ? pdfPage->renderToImage(zoom * QApplication::desktop()->physicalDpiX(),
                                            zoom * QApplication::desktop()->physicalDpiY())
                   : QImage();
}

} // namespace

class TestPagePictures : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void turnAfterPrefetchSwapsPictures();
    void heldPicturesStayBounded();
    void renderForATurnedAwayPageNeverReachesIt();
    void penDrawsWhileARenderIsHeld();
    void zoomStormRendersOnlyTheLastStep();
    void picturesEqualTheSynchronousRender_data();
    void picturesEqualTheSynchronousRender();
    void panningRendersTilesComingIntoView();
    void visibleAtIsWhatTheStepShows_data();
    void visibleAtIsWhatTheStepShows();
    void settledStepIsASwap_data();
    void settledStepIsASwap();
    void renderingAheadGivesWayToATurn();
    void renderingAheadWaitsWhileAnotherViewIsInFront();
    void stepBeyondThePreparedOneRendersOneBandAWorker();

private:
    QRect shownRegion() const;
    PdfView *open(const QString &book);
    PageScene *page(int index) const { return static_cast<PageScene *>(view->scenes.at(index)); }

    QTemporaryDir dir;
    QTemporaryDir emptyFolder;
    QString originalDir;
    std::unique_ptr<PdfView> view;
};

void TestPagePictures::initTestCase()
{
    QVERIFY(dir.isValid());
    QVERIFY(emptyFolder.isValid());
    QVERIFY(PdfFixture::writePdf(dir.filePath(QStringLiteral("twelve.pdf")), 12));
    QVERIFY(PdfFixture::writePdf(dir.filePath(QStringLiteral("pictures.pdf")), 3, PdfFixture::a4(),
                                 true));
    QProcess qpdf;
    qpdf.start(QStringLiteral("qpdf"),
               {QStringLiteral("--rotate=+90:1"), dir.filePath(QStringLiteral("pictures.pdf")),
                dir.filePath(QStringLiteral("turned.pdf"))});
    QVERIFY(qpdf.waitForFinished(60000) && qpdf.exitCode() == 0);
    // No book content and no saved drawings are read from an empty working folder.
    originalDir = QDir::currentPath();
    QVERIFY(QDir::setCurrent(emptyFolder.path()));
}

void TestPagePictures::cleanupTestCase()
{
    QDir::setCurrent(originalDir);
}

void TestPagePictures::cleanup()
{
    view.reset();
    QVERIFY(settled());
    RenderService::instance()->setRenderFunction(nullptr);
}

PdfView *TestPagePictures::open(const QString &book)
{
    if (!PdfDocument::instance().load(dir.filePath(book), QByteArray())) {
        return nullptr;
    }
    view = std::make_unique<PdfView>(nullptr);
    view->resize(900, 700);
    view->show();
    if (!QTest::qWaitForWindowExposed(view.get())) {
        return nullptr;
    }
    view->loadPages();
    return view.get();
}

void TestPagePictures::turnAfterPrefetchSwapsPictures()
{
    QVERIFY(open(QStringLiteral("twelve.pdf")));
    QVERIFY(settled());
    for (const int next : {1, 2, 1, 0}) {
        const qint64 prefetched = page(next)->pageItem->pixmap().cacheKey();
        QVERIFY(page(next)->hasPictureAt(view->fitZoom(next)));
        view->goToPage(next);
        // Shown at once, with the very picture rendered ahead: nothing is rendered for the turn.
        QCOMPARE(page(next)->pageItem->pixmap().cacheKey(), prefetched);
        QVERIFY(page(next)->pageItem->transform().isIdentity());
        QVERIFY(view->pictures->isSharp());
        QVERIFY(settled());
    }
}

void TestPagePictures::heldPicturesStayBounded()
{
    QVERIFY(open(QStringLiteral("twelve.pdf")));
    for (int i = 0; i < 12; ++i) {
        view->goToPage(i);
        QVERIFY(settled());
        // A zoom step on every page: the pictures of its steps ahead go with the page.
        view->zoomIn();
        QVERIFY(settled());
        QVERIFY(view->pictures->preparedPictures() <= 2);
        int pictures = 0;
        for (int p = 0; p < 12; ++p) {
            const bool held = !page(p)->pageItem->pixmap().isNull();
            pictures += held ? 1 : 0;
            QCOMPARE(held, p == i || PagePictures::neighbours(i, 12).contains(p));
        }
        QVERIFY(pictures <= 4);
        QCOMPARE(view->pictures->heldPictures(), pictures);
    }
}

void TestPagePictures::renderForATurnedAwayPageNeverReachesIt()
{
    RenderGate gate;
    RenderService::instance()->setRenderFunction(gate.function());
    QVERIFY(open(QStringLiteral("twelve.pdf")));
    // Page 0 and its neighbours are asked for and held back; the teacher turns on to page 6.
    QTRY_VERIFY(!gate.started().empty());
    view->goToPage(6);
    QTRY_VERIFY(!gate.aborted().empty());
    gate.release();
    QVERIFY(settled());
    for (const int away : {0, 1, 2}) {
        QVERIFY(page(away)->pageItem->pixmap().isNull());
    }
    for (const RenderRequest &done : gate.completed()) {
        QVERIFY(done.page >= 5 && done.page <= 8);
    }
    QVERIFY(view->pictures->isSharp());
}

void TestPagePictures::penDrawsWhileARenderIsHeld()
{
    RenderGate gate;
    RenderService::instance()->setRenderFunction(gate.function());
    QVERIFY(open(QStringLiteral("twelve.pdf")));
    QTRY_VERIFY(!gate.started().empty());
    view->setTool(Tool::Draw);
    // The event loop runs and the pen draws while the page's render is held on its worker.
    bool ticked = false;
    QTimer::singleShot(10, this, [&ticked] { ticked = true; });
    QWidget *viewport = view->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(300, 200));
    for (int x = 300; x <= 400; x += 10) {
        QMouseEvent move(QEvent::MouseMove, QPointF(x, 200 + x / 10), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(400, 240));
    QTRY_VERIFY(ticked);
    QVERIFY(gate.completed().empty());
    QVERIFY(page(0)->pageItem->pixmap().isNull());
    int strokes = 0;
    for (const QGraphicsItem *item : page(0)->items()) {
        strokes += item->type() == ItemType::Path ? 1 : 0;
    }
    QCOMPARE(strokes, 1);
    gate.release();
    QVERIFY(settled());
    QVERIFY(page(0)->hasPictureAt(view->fitZoom(0)));
}

void TestPagePictures::zoomStormRendersOnlyTheLastStep()
{
    QVERIFY(open(QStringLiteral("pictures.pdf")));
    QVERIFY(settled());
    RenderGate gate;
    RenderService::instance()->setRenderFunction(gate.function());
    for (int step = 0; step < 20; ++step) {
        view->zoomIn();
    }
    const double last = page(0)->zoomFactor;
    QVERIFY(qAbs(last - (view->fitZoom(0) + 2.0)) < 1e-9);
    gate.release();
    QVERIFY(settled());
    const double dpi = QApplication::desktop()->physicalDpiX();
    QVERIFY(!gate.completed().empty());
    for (const RenderRequest &done : gate.completed()) {
        // Besides the last step, only the steps beside it are rendered, ahead and last of all.
        if (done.priority == PagePictures::ZoomAhead) {
            QVERIFY(qAbs(qAbs(done.xres - last * dpi) - PdfView::ZoomStep * dpi) < 1e-6);
        } else {
            QCOMPARE(done.xres, last * dpi);
        }
    }
    QVERIFY(view->pictures->isSharp());
    for (const PageTiles::Tile &tile : page(0)->tiles->tiles()) {
        QCOMPARE(tile.pixmap.size(), tile.region.size());
    }
}

void TestPagePictures::picturesEqualTheSynchronousRender_data()
{
    QTest::addColumn<QString>("book");
    QTest::addColumn<double>("zoom");
    QTest::newRow("fit zoom") << "pictures.pdf" << 0.0;
    QTest::newRow("2.0") << "pictures.pdf" << 2.0;
    QTest::newRow("4.0") << "pictures.pdf" << 4.0;
    QTest::newRow("page turned by the document, fit zoom") << "turned.pdf" << 0.0;
    QTest::newRow("page turned by the document, 2.0") << "turned.pdf" << 2.0;
}

void TestPagePictures::picturesEqualTheSynchronousRender()
{
    QFETCH(QString, book);
    QFETCH(double, zoom);
    QVERIFY(open(book));
    const double fit = view->fitZoom(0);
    if (zoom > 0) {
        view->setZoom(zoom);
    }
    QVERIFY(settled());
    QVERIFY(view->pictures->isSharp());
    const QImage wholeAtFit = renderSynchronous(0, fit);
    QVERIFY(page(0)->pageItem->pixmap().toImage() == wholeAtFit);
    if (zoom > 0) {
        const QImage whole = renderSynchronous(0, zoom);
        QVERIFY(!page(0)->tiles->tiles().isEmpty());
        for (const PageTiles::Tile &tile : page(0)->tiles->tiles()) {
            QVERIFY(tile.pixmap.toImage() == whole.copy(tile.region));
        }
    }
}

void TestPagePictures::panningRendersTilesComingIntoView()
{
    QVERIFY(open(QStringLiteral("pictures.pdf")));
    view->setZoom(4.0);
    QVERIFY(settled());
    QVERIFY(view->pictures->isSharp());
    const QRect page0(QPoint(0, 0), page(0)->pixelSize(4.0));
    const int firstTiles = page(0)->tiles->tiles().size();
    // Far down the page: the tiles there come, the ones far above go.
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    QVERIFY(!view->pictures->isSharp());
    QVERIFY(settled());
    QVERIFY(view->pictures->isSharp());
    const QRectF shown = view->mapToScene(view->viewport()->rect()).boundingRect();
    for (const PageTiles::Tile &tile : page(0)->tiles->tiles()) {
        QVERIFY(tile.region.bottom() > shown.top() - 2 * PagePictures::Margin - 512);
        QVERIFY(page0.contains(tile.region));
    }
    QVERIFY(page(0)->tiles->tiles().size() <= 2 * firstTiles);
}

QRect TestPagePictures::shownRegion() const
{
    const QRect shown = view->mapToScene(view->viewport()->rect()).boundingRect().toAlignedRect();
    return shown & view->scene()->sceneRect().toAlignedRect();
}

void TestPagePictures::visibleAtIsWhatTheStepShows_data()
{
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("scrolled");
    QTest::addColumn<bool>("in");
    QTest::newRow("in from the fit zoom") << 0.0 << 0.0 << true;
    QTest::newRow("in at 2.0, at the top") << 2.0 << 0.0 << true;
    QTest::newRow("in at 2.0, half way down") << 2.0 << 0.5 << true;
    QTest::newRow("out at 2.0, at the bottom right") << 2.0 << 1.0 << false;
    QTest::newRow("out at 1.5, half way down") << 1.5 << 0.5 << false;
}

void TestPagePictures::visibleAtIsWhatTheStepShows()
{
    QFETCH(double, from);
    QFETCH(double, scrolled);
    QFETCH(bool, in);
    QVERIFY(open(QStringLiteral("pictures.pdf")));
    if (from > 0) {
        view->setZoom(from);
    }
    for (QScrollBar *bar : {view->horizontalScrollBar(), view->verticalScrollBar()}) {
        bar->setValue(bar->minimum() + int(scrolled * (bar->maximum() - bar->minimum())));
    }
    const double target = in ? view->zoomInTarget() : view->zoomOutTarget();
    QVERIFY(target > view->fitZoom(0));
    const QRect predicted = view->pictures->visibleAt(target);
    in ? view->zoomIn() : view->zoomOut();
    QCOMPARE(page(0)->zoomFactor, target);
    QCOMPARE(predicted, shownRegion());
}

void TestPagePictures::settledStepIsASwap_data()
{
    QTest::addColumn<QSize>("viewSize");
    QTest::addColumn<double>("from");
    QTest::addColumn<bool>("in");
    QTest::newRow("in from the fit zoom") << QSize(900, 700) << 0.0 << true;
    QTest::newRow("in at 2.0") << QSize(900, 700) << 2.0 << true;
    QTest::newRow("out at 2.0") << QSize(900, 700) << 2.0 << false;
    QTest::newRow("in at 2.0 on a 3840 x 2160 board") << QSize(3840, 2000) << 2.0 << true;
}

void TestPagePictures::settledStepIsASwap()
{
    QFETCH(QSize, viewSize);
    QFETCH(double, from);
    QFETCH(bool, in);
    QVERIFY(open(QStringLiteral("pictures.pdf")));
    view->resize(viewSize);
    if (from > 0) {
        view->setZoom(from);
    }
    QVERIFY(settled());
    QVERIFY(view->pictures->isSharp());
    const double target = in ? view->zoomInTarget() : view->zoomOutTarget();
    QVERIFY(view->pictures->isPrepared(target));
    // Nothing the step asks for can be rendered now: it must be sharp with what it holds.
    RenderGate gate;
    const GateOpener opener(gate);
    RenderService::instance()->setRenderFunction(gate.function());
    in ? view->zoomIn() : view->zoomOut();
    QCOMPARE(page(0)->zoomFactor, target);
    QVERIFY(view->pictures->isSharp());
    const QImage whole = renderSynchronous(0, target);
    const QRect shown = shownRegion();
    for (const PageTiles::Tile &tile : page(0)->tiles->tiles()) {
        if (tile.region.intersects(shown)) {
            QVERIFY(tile.pixmap.toImage() == whole.copy(tile.region));
        }
    }
    gate.release();
    QVERIFY(settled());
}

void TestPagePictures::renderingAheadGivesWayToATurn()
{
    QVERIFY(open(QStringLiteral("twelve.pdf")));
    QVERIFY(settled());
    RenderGate gate;
    const GateOpener opener(gate);
    // The rest renders, so that on two workers the zoom ahead gets its turn too.
    gate.holdOnly(PagePictures::ZoomAhead);
    RenderService::instance()->setRenderFunction(gate.function());
    // A step that is a swap: the next one is rendered ahead, and held back on its worker.
    view->zoomIn();
    QVERIFY(view->pictures->isSharp());
    const auto aheadIn = [](const std::vector<RenderRequest> &requests) {
        return std::any_of(requests.begin(), requests.end(), [](const RenderRequest &r) {
            return r.priority == PagePictures::ZoomAhead;
        });
    };
    QTRY_VERIFY(aheadIn(gate.started()));
    // The turn needs the workers for the page after next: what was rendered ahead is stopped.
    const size_t startedBeforeTurn = gate.started().size();
    view->goToPage(1);
    QTRY_VERIFY(aheadIn(gate.aborted()));
    QCOMPARE(view->pictures->preparedPictures(), 0);
    gate.release();
    QVERIFY(settled());
    QVERIFY(!aheadIn(gate.completed()) || view->pictures->isPrepared(view->zoomInTarget()));
    // Nothing of the page left is rendered after the turn.
    const std::vector<RenderRequest> started = gate.started();
    for (size_t i = startedBeforeTurn; i < started.size(); ++i) {
        QVERIFY(started[i].page != 0 || started[i].region.isNull());
    }
}

void TestPagePictures::renderingAheadWaitsWhileAnotherViewIsInFront()
{
    QVERIFY(open(QStringLiteral("twelve.pdf")));
    QVERIFY(settled());
    QVERIFY(view->pictures->isPrepared(view->zoomInTarget()));
    RenderGate gate;
    const GateOpener opener(gate);
    // The rest renders, so that on two workers the zoom ahead gets its turn too.
    gate.holdOnly(PagePictures::ZoomAhead);
    RenderService::instance()->setRenderFunction(gate.function());
    const auto ahead = [](const std::vector<RenderRequest> &requests) {
        return int(std::count_if(requests.begin(), requests.end(), [](const RenderRequest &r) {
            return r.priority == PagePictures::ZoomAhead;
        }));
    };
    // A step in swaps; the step after it is being rendered ahead when a slide comes in front.
    view->zoomIn();
    QVERIFY(view->pictures->isSharp());
    QTRY_VERIFY(ahead(gate.started()) > 0);
    const int prepared = view->pictures->preparedPictures();
    view->hide();
    QTRY_COMPARE(ahead(gate.aborted()), ahead(gate.started()));
    // What was prepared stays, and nothing more is asked for while the view is away.
    QCOMPARE(view->pictures->preparedPictures(), prepared);
    gate.release();
    QVERIFY(settled());
    QCOMPARE(ahead(gate.completed()), 0);
    QVERIFY(!view->pictures->isPrepared(view->zoomInTarget()));
    // Back in front, the step is rendered ahead again.
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    QVERIFY(settled());
    QVERIFY(view->pictures->isPrepared(view->zoomInTarget()));
}

void TestPagePictures::stepBeyondThePreparedOneRendersOneBandAWorker()
{
    QVERIFY(open(QStringLiteral("pictures.pdf")));
    QVERIFY(settled());
    RenderGate gate;
    const GateOpener opener(gate);
    RenderService::instance()->setRenderFunction(gate.function());
    view->setZoom(2.0);
    QVERIFY(!view->pictures->isSharp());
    const int workers = RenderService::instance()->workerCount();
    QTRY_COMPARE(int(gate.started().size()), workers);
    gate.release();
    QVERIFY(settled());
    QVERIFY(view->pictures->isSharp());
    // The visible part came in bands across the view's width, one a worker, together exactly it.
    QRegion bands;
    int count = 0;
    for (const RenderRequest &done : gate.completed()) {
        if (done.priority == PagePictures::OnScreen && !done.region.isNull()) {
            QCOMPARE(done.region.width(), shownRegion().width());
            QVERIFY(!bands.intersects(done.region));
            bands += done.region;
            ++count;
        }
    }
    QCOMPARE(count, workers);
    QCOMPARE(bands, QRegion(shownRegion()));
}

QTEST_MAIN(TestPagePictures)
#include "tst_pagepictures.moc"
