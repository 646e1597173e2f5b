// boardbook-test: sanitized
// Each page of a book of mixed page sizes and a rotated page is shown whole and as large as the view
// allows, at its own fit zoom, and zooms within its own limits.

#include "display/pagescene.h"
#include "display/pdfdocument.h"
#include "display/pdfview.h"

#include <QDir>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Page sizes in points, in page order; the page at RotatedPage is an A4 portrait page turned by 90°
// in the file, so it shows as a landscape page.
const QList<QSizeF> PageSizes = {
    QSizeF(595, 842),   // A4 portrait
    QSizeF(842, 595),   // A4 landscape
    QSizeF(1684, 2384), // A1 portrait
    QSizeF(612, 792),   // US letter
    QSizeF(595, 842),   // turned: shows as A4 landscape
    QSizeF(144, 72),    // a 2 × 1 inch card: its fit zoom is above the usual limit
};
constexpr int RotatedPage = 4;

bool writeMixedBook(const QString &plain, const QString &rotated)
{
    QPdfWriter writer(plain);
    writer.setResolution(72);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setPageSize(QPageSize(PageSizes.first(), QPageSize::Point));
    QPainter painter;
    if (!painter.begin(&writer)) {
        return false;
    }
    for (int i = 0; i < PageSizes.size(); ++i) {
        if (i > 0) {
            writer.setPageSize(QPageSize(PageSizes.at(i), QPageSize::Point));
            writer.newPage();
        }
        painter.fillRect(QRectF(10, 10, 30, 30), Qt::black);
    }
    painter.end();
    QProcess qpdf;
    qpdf.start(QStringLiteral("qpdf"),
               {plain, rotated, QStringLiteral("--rotate=+90:%1").arg(RotatedPage + 1)});
    return qpdf.waitForFinished(60000) && qpdf.exitStatus() == QProcess::NormalExit
           && qpdf.exitCode() == 0;
}

} // namespace

class TestPageFit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyPageFitsWhole_data();
    void everyPageFitsWhole();

private:
    QTemporaryDir dir;
    QString originalDir;
};

void TestPageFit::initTestCase()
{
    QVERIFY(dir.isValid());
    QVERIFY(writeMixedBook(dir.filePath(QStringLiteral("plain.pdf")),
                           dir.filePath(QStringLiteral("mixed.pdf"))));
    QVERIFY(PdfDocument::instance().load(dir.filePath(QStringLiteral("mixed.pdf")), QByteArray()));
    QCOMPARE(PdfDocument::instance().pageCount(), PageSizes.size());
    // No book content or saved drawings in an empty working folder.
    originalDir = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
}

void TestPageFit::cleanupTestCase()
{
    QDir::setCurrent(originalDir);
}

void TestPageFit::everyPageFitsWhole_data()
{
    QTest::addColumn<QSize>("viewSize");
    QTest::addColumn<int>("page");
    const QStringList names = {QStringLiteral("A4 portrait"), QStringLiteral("A4 landscape"),
                               QStringLiteral("A1"),          QStringLiteral("letter"),
                               QStringLiteral("turned A4"),   QStringLiteral("small card")};
    for (const QSize &size : {QSize(1600, 900), QSize(900, 1400)}) {
        for (int page = 0; page < PageSizes.size(); ++page) {
            QTest::addRow("%s in %dx%d", qPrintable(names.at(page)), size.width(), size.height())
                << size << page;
        }
    }
}

void TestPageFit::everyPageFitsWhole()
{
    QFETCH(QSize, viewSize);
    QFETCH(int, page);
    PdfView view(nullptr);
    view.resize(viewSize);
    view.loadPages();
    view.goToPage(page);
    auto *scene = static_cast<PageScene *>(view.currentScene());
    QVERIFY(scene);

    // The whole page is in sight and touches two opposite edges of the view.
    // The page as laid out at its zoom, the size its picture has.
    const QSize picture = scene->sceneRect().size().toSize();
    QVERIFY2(picture.width() <= viewSize.width() + 1 && picture.height() <= viewSize.height() + 1,
             qPrintable(QStringLiteral("%1x%2").arg(picture.width()).arg(picture.height())));
    QVERIFY(qAbs(picture.width() - viewSize.width()) <= 1
            || qAbs(picture.height() - viewSize.height()) <= 1);
    // The orientation the page is shown in, its rotation included.
    const QSizeF shown = page == RotatedPage ? PageSizes.at(page).transposed() : PageSizes.at(page);
    QCOMPARE(picture.width() > picture.height(), shown.width() > shown.height());
    const double fit = scene->zoomFactor;
    QCOMPARE(view.fitZoom(page), fit);

    // Below the page's own fit zoom it does not go; up to the larger of 4.0 and the fit it does.
    view.zoomOut();
    QCOMPARE(scene->zoomFactor, fit);
    const double top = qMax(PdfView::MaxZoom, fit);
    view.setZoom(top);
    QCOMPARE(scene->zoomFactor, top);
    view.zoomIn();
    QCOMPARE(scene->zoomFactor, top);
    // Turning away and back shows the page at its fit zoom again.
    view.goToPage(page == 0 ? 1 : 0);
    view.goToPage(page);
    QCOMPARE(scene->zoomFactor, fit);
}

QTEST_MAIN(TestPageFit)
#include "tst_pagefit.moc"
