// boardbook-test: sanitized
// The render service: pictures from the workers equal the synchronous render pixel for pixel, tiles
// put together equal the whole page without gaps or seams, a cancelled render is aborted and never
// delivered, and the workers follow a newly loaded document. Fixture books are written on the fly.

#include "pdffixture.h"
#include "rendergate.h"

#include "display/pdfdocument.h"
#include "display/pdfpage.h"
#include "display/renderservice.h"
#include "display/tilegrid.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <vector>

namespace {

RenderRequest request(int page, double zoom, int rotation = 0, const QRect &region = QRect())
{
    RenderRequest r;
    r.owner = &r;
    r.page = page;
    r.xres = zoom * QApplication::desktop()->physicalDpiX();
    r.yres = zoom * QApplication::desktop()->physicalDpiY();
    r.rotation = rotation;
    r.region = region;
    return r;
}

// The first picture the service delivers for exactly this request.
QImage renderThreaded(RenderService &service, const RenderRequest &wanted)
{
    QImage result;
    bool arrived = false;
    const QMetaObject::Connection connection = QObject::connect(
        &service, &RenderService::rendered, [&](const RenderRequest &done, const QImage &image) {
            if (done.sameWork(wanted)) {
                result = image;
                arrived = true;
            }
        });
    service.render(wanted);
    if (!QTest::qWaitFor([&arrived] { return arrived; }, 60000)) {
        qWarning("no picture arrived");
    }
    QObject::disconnect(connection);
    return result;
}

QImage renderSynchronous(const RenderRequest &r)
{
    const std::unique_ptr<PdfPage> page = PdfDocument::instance().page(r.page);
    return page ? page->renderToImage(r.xres, r.yres, r.rotation) : QImage();
}

} // namespace

class TestRenderService : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void threadedEqualsSynchronous_data();
    void threadedEqualsSynchronous();
    void tilesCoverWithoutSeams_data();
    void tilesCoverWithoutSeams();
    void cancelledRendersAreAbortedAndNeverDelivered();
    void followsANewDocument();

private:
    bool load(const QString &name);

    QTemporaryDir dir;
};

void TestRenderService::initTestCase()
{
    QVERIFY(dir.isValid());
    // Pictures reaching across tile edges show seams; a page turned by its own /Rotate entry shows
    // whether tiles are cut from the page as the library lays it out.
    const QString plain = dir.filePath(QStringLiteral("book.pdf"));
    QVERIFY(PdfFixture::writePdf(plain, 3, PdfFixture::a4(), true));
    QProcess qpdf;
    qpdf.start(QStringLiteral("qpdf"), {QStringLiteral("--rotate=+90:2"), plain,
                                        dir.filePath(QStringLiteral("turned.pdf"))});
    QVERIFY(qpdf.waitForFinished(60000) && qpdf.exitCode() == 0);
    QVERIFY(PdfFixture::writePdf(dir.filePath(QStringLiteral("small.pdf")), 1, QSizeF(200, 100)));
    // A coloured page up to its edges: where a clipped render meets the page's last, partly covered
    // column, the library's antialiasing differs at the clip's corners.
    QPdfWriter bleed(dir.filePath(QStringLiteral("bleed.pdf")));
    bleed.setResolution(72);
    bleed.setPageSize(QPageSize(PdfFixture::a4(), QPageSize::Point));
    bleed.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&bleed);
    painter.fillRect(QRectF(QPointF(0, 0), PdfFixture::a4()), QColor(20, 70, 140));
    painter.setPen(QPen(Qt::yellow, 3));
    for (int x = -800; x < 600; x += 37) {
        painter.drawLine(QPointF(x, 0), QPointF(x + 842, 842));
    }
    QVERIFY(painter.end());
}

bool TestRenderService::load(const QString &name)
{
    return PdfDocument::instance().load(dir.filePath(name), QByteArray());
}

void TestRenderService::threadedEqualsSynchronous_data()
{
    QTest::addColumn<QString>("book");
    QTest::addColumn<int>("page");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<int>("rotation");
    // About the fit zoom of an A4 page on a 1080-line screen.
    QTest::newRow("fit zoom") << "book.pdf" << 0 << 0.92 << 0;
    QTest::newRow("2.0") << "book.pdf" << 1 << 2.0 << 0;
    QTest::newRow("4.0") << "book.pdf" << 2 << 4.0 << 0;
    QTest::newRow("page turned by the document, fit zoom") << "turned.pdf" << 1 << 0.92 << 0;
    QTest::newRow("page turned by the document, 2.0") << "turned.pdf" << 1 << 2.0 << 0;
    QTest::newRow("rotated render") << "book.pdf" << 0 << 1.0 << 1;
}

void TestRenderService::threadedEqualsSynchronous()
{
    QFETCH(QString, book);
    QFETCH(int, page);
    QFETCH(double, zoom);
    QFETCH(int, rotation);
    QVERIFY(load(book));
    RenderService service(2, nullptr);
    const RenderRequest wanted = request(page, zoom, rotation);
    const QImage threaded = renderThreaded(service, wanted);
    const QImage synchronous = renderSynchronous(wanted);
    QVERIFY(!synchronous.isNull());
    QCOMPARE(threaded.size(), synchronous.size());
    QVERIFY(threaded == synchronous);
}

void TestRenderService::tilesCoverWithoutSeams_data()
{
    QTest::addColumn<QString>("book");
    QTest::addColumn<int>("page");
    QTest::addColumn<double>("zoom");
    // The area to cover, as fractions of the page; it reaches the page's edges in some rows.
    QTest::addColumn<QRectF>("area");
    QTest::newRow("2.0, the whole page") << "book.pdf" << 1 << 2.0 << QRectF(0, 0, 1, 1);
    QTest::newRow("4.0, a screen across tile corners")
        << "book.pdf" << 1 << 4.0 << QRectF(0.3, 0.35, 0.5, 0.25);
    QTest::newRow("4.0, the bottom right corner")
        << "book.pdf" << 2 << 4.0 << QRectF(0.6, 0.75, 0.4, 0.25);
    QTest::newRow("4.0, along the partly covered right edge")
        << "bleed.pdf" << 0 << 4.0 << QRectF(0.6, 0.2, 0.4, 0.6);
    QTest::newRow("page turned by the document, 2.0")
        << "turned.pdf" << 1 << 2.0 << QRectF(0.5, 0.2, 0.5, 0.5);
}

void TestRenderService::tilesCoverWithoutSeams()
{
    QFETCH(QString, book);
    QFETCH(int, page);
    QFETCH(double, zoom);
    QFETCH(QRectF, area);
    QVERIFY(load(book));
    const QImage whole = renderSynchronous(request(page, zoom));
    QVERIFY(!whole.isNull());
    const std::unique_ptr<PdfPage> pdfPage = PdfDocument::instance().page(page);
    const RenderRequest base = request(page, zoom);
    QCOMPARE(TileGrid::pagePixels(pdfPage->pageSize(), base.xres, base.yres, 0), whole.size());

    QRect pixels(qRound(area.x() * whole.width()), qRound(area.y() * whole.height()),
                 qRound(area.width() * whole.width()), qRound(area.height() * whole.height()));
    pixels &= whole.rect();
    const QList<QRect> tiles = TileGrid::tilesCovering(pixels, whole.size());
    QVERIFY(tiles.size() > 1);

    RenderService service(3, nullptr);
    QImage assembled(whole.size(), whole.format());
    assembled.fill(Qt::magenta);
    int arrived = 0;
    connect(&service, &RenderService::rendered, this,
            [&](const RenderRequest &done, const QImage &image) {
                QCOMPARE(image.size(), done.region.size());
                QPainter painter(&assembled);
                painter.setCompositionMode(QPainter::CompositionMode_Source);
                painter.drawImage(done.region.topLeft(), image);
                ++arrived;
            });
    for (const QRect &tile : tiles) {
        service.render(request(page, zoom, 0, tile));
    }
    QTRY_COMPARE_WITH_TIMEOUT(arrived, tiles.size(), 60000);
    // Every pixel of the area comes from a tile and equals the whole-page render. Only a page's last
    // column, when the page ends inside it, is left out: the library's whole-page render paints it
    // unclipped, every clipped render clips it to the page's edge.
    const double exactWidth = pdfPage->pageSize().width() * base.xres / 72.0;
    if (pixels.right() == whole.width() - 1 && exactWidth < whole.width()) {
        pixels.setRight(whole.width() - 2);
    }
    QVERIFY(assembled.copy(pixels) == whole.copy(pixels));
}

void TestRenderService::cancelledRendersAreAbortedAndNeverDelivered()
{
    QVERIFY(load(QStringLiteral("book.pdf")));
    // One worker, so that every request after the first waits in the queue.
    RenderService service(1, nullptr);
    RenderGate gate;
    service.setRenderFunction(gate.function());
    QSignalSpy delivered(&service, &RenderService::rendered);
    int owner = 0;
    // A storm: every new request replaces the one before, as each zoom step does.
    for (int step = 0; step < 20; ++step) {
        service.cancel(&owner);
        RenderRequest r = request(step % 3, 1.0 + step * 0.1);
        r.owner = &owner;
        service.render(r);
        if (step == 0) {
            QTRY_COMPARE(gate.started().size(), std::size_t(1));
        }
    }
    // The first one was running: it is stopped through the abort callback, not waited for.
    QTRY_COMPARE(RenderGate::pages(gate.aborted()), std::vector<int>{0});
    gate.release();
    QTRY_VERIFY(service.isIdle());
    QTRY_COMPARE(delivered.count(), 1);
    const auto done = delivered.first().first().value<RenderRequest>();
    QCOMPARE(done.page, 19 % 3);
    QCOMPARE(done.xres, request(0, 1.0 + 19 * 0.1).xres);
    // None of the requests in between ever started.
    QCOMPARE(RenderGate::pages(gate.started()), (std::vector<int>{0, 19 % 3}));
    QCOMPARE(RenderGate::pages(gate.completed()), std::vector<int>{19 % 3});
}

void TestRenderService::followsANewDocument()
{
    RenderService service(2, nullptr);
    QVERIFY(load(QStringLiteral("book.pdf")));
    const QImage a4 = renderThreaded(service, request(0, 1.0));
    QVERIFY(load(QStringLiteral("small.pdf")));
    const QImage small = renderThreaded(service, request(0, 1.0));
    QVERIFY(!a4.isNull());
    QVERIFY(small == renderSynchronous(request(0, 1.0)));
    QVERIFY(small.size() != a4.size());
    // A page the document lacks comes back as a null picture, so its owner stops waiting.
    QVERIFY(renderThreaded(service, request(5, 1.0)).isNull());
    QVERIFY(renderThreaded(service, request(0, 1.0, 0, QRect(500, 500, 10, 10))).isNull());
}

QTEST_MAIN(TestRenderService)
#include "tst_renderservice.moc"
