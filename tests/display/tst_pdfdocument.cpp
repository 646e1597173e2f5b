// The document service: its empty answers before and after a load that fails, page handles, clipped
// and rotated renders. The service is one per process, so the test functions run in the order of a
// process's life: first without a document, then with the fixture book loaded.

#include "pdffixture.h"

#include "display/pdfdocument.h"
#include "display/pdfpage.h"

#include <QTemporaryDir>
#include <QtTest>

class TestPdfDocument : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void emptyBeforeLoad();
    void failedLoadLeavesNoDocument_data();
    void failedLoadLeavesNoDocument();
    void loadWithOwnerPassword();
    void pageHandlesOutOfRange_data();
    void pageHandlesOutOfRange();
    void renderWholeAndClipped();
    void rotation_data();
    void rotation();
    void failedLoadAfterSuccess();

private:
    void checkEmpty();

    QTemporaryDir dir;
    QString plainPath;
    QString lockedPath;
};

void TestPdfDocument::initTestCase()
{
    QVERIFY(dir.isValid());
    plainPath = dir.filePath(QStringLiteral("plain.pdf"));
    lockedPath = dir.filePath(QStringLiteral("book.pdf"));
    // Landscape pages, so that a rotation shows in the image size.
    QVERIFY(PdfFixture::writePdf(plainPath, 3, QSizeF(400, 300)));
    QVERIFY(PdfFixture::encrypt(plainPath, lockedPath));
    QFile junk(dir.filePath(QStringLiteral("junk.pdf")));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("%PDF-1.4 this is not really a document\n");
}

void TestPdfDocument::checkEmpty()
{
    PdfDocument &document = PdfDocument::instance();
    QVERIFY(!document.isLoaded());
    QCOMPARE(document.pageCount(), -1);
    QVERIFY(!document.page(0));
    QVERIFY(!document.page(-1));
}

void TestPdfDocument::emptyBeforeLoad()
{
    checkEmpty();
    // Making the service has already drawn the library's first page (its own blank one, so that
    // workers never set the library up at the same time); that page is sound and reports nothing.
    QCOMPARE(PdfDocument::libraryErrors(), 0);
}

void TestPdfDocument::failedLoadLeavesNoDocument_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("password");
    QTest::newRow("missing file") << "missing.pdf" << PdfFixture::ownerPassword();
    QTest::newRow("not a PDF") << "junk.pdf" << PdfFixture::ownerPassword();
    QTest::newRow("locked, no password") << "book.pdf" << QByteArray();
    QTest::newRow("locked, wrong password") << "book.pdf" << PdfFixture::ownerPassword().toLower();
}

void TestPdfDocument::failedLoadLeavesNoDocument()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, password);
    QVERIFY(!PdfDocument::instance().load(dir.filePath(file), password));
    checkEmpty();
}

void TestPdfDocument::loadWithOwnerPassword()
{
    PdfDocument &document = PdfDocument::instance();
    QVERIFY(document.load(lockedPath, PdfFixture::ownerPassword()));
    QVERIFY(document.isLoaded());
    QCOMPARE(document.pageCount(), 3);
}

void TestPdfDocument::pageHandlesOutOfRange_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("exists");
    QTest::newRow("-1") << -1 << false;
    QTest::newRow("first") << 0 << true;
    QTest::newRow("last") << 2 << true;
    QTest::newRow("page count") << 3 << false;
    QTest::newRow("far beyond") << 1000 << false;
}

void TestPdfDocument::pageHandlesOutOfRange()
{
    QFETCH(int, index);
    QFETCH(bool, exists);
    const std::unique_ptr<PdfPage> page = PdfDocument::instance().page(index);
    QCOMPARE(bool(page), exists);
    if (page) {
        QCOMPARE(page->pageSize(), QSizeF(400, 300));
    }
}

void TestPdfDocument::renderWholeAndClipped()
{
    const std::unique_ptr<PdfPage> page = PdfDocument::instance().page(1);
    QVERIFY(page);
    const QImage whole = page->renderToImage(144, 144);
    QCOMPARE(whole.size(), QSize(800, 600));

    const QRect part(10, 20, 100, 50);
    const QImage clipped = page->renderToImage(144, 144, 0, part);
    QCOMPARE(clipped.size(), part.size());
    // The clip shows that part of the page at the same resolution: the mark of page 2 starts at
    // (60, 40) points, that is (120, 80) pixels, so a clip over its corner is half black.
    const QImage corner = page->renderToImage(144, 144, 0, QRect(100, 60, 40, 40));
    QCOMPARE(corner.size(), QSize(40, 40));
    QCOMPARE(QColor(corner.pixel(35, 35)), QColor(Qt::black));
    QCOMPARE(QColor(corner.pixel(5, 5)), QColor(Qt::white));
    QCOMPARE(corner.convertToFormat(QImage::Format_RGB32),
             whole.copy(100, 60, 40, 40).convertToFormat(QImage::Format_RGB32));
}

void TestPdfDocument::rotation_data()
{
    QTest::addColumn<int>("rotation");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("blackPixel");
    // The mark of page 1 covers (40..80, 40..80) points, (40..80) pixels at 72 dpi.
    QTest::newRow("0°") << 0 << QSize(400, 300) << QPoint(60, 60);
    QTest::newRow("90°") << 1 << QSize(300, 400) << QPoint(240, 60);
    QTest::newRow("180°") << 2 << QSize(400, 300) << QPoint(340, 240);
    QTest::newRow("270°") << 3 << QSize(300, 400) << QPoint(60, 340);
    QTest::newRow("7 renders unrotated") << 7 << QSize(400, 300) << QPoint(60, 60);
    QTest::newRow("-1 renders unrotated") << -1 << QSize(400, 300) << QPoint(60, 60);
}

void TestPdfDocument::rotation()
{
    QFETCH(int, rotation);
    QFETCH(QSize, size);
    QFETCH(QPoint, blackPixel);
    const std::unique_ptr<PdfPage> page = PdfDocument::instance().page(0);
    QVERIFY(page);
    const QImage image = page->renderToImage(72, 72, rotation);
    QCOMPARE(image.size(), size);
    QCOMPARE(QColor(image.pixel(blackPixel)), QColor(Qt::black));
}

void TestPdfDocument::failedLoadAfterSuccess()
{
    QVERIFY(PdfDocument::instance().isLoaded());
    QVERIFY(!PdfDocument::instance().load(lockedPath, QByteArray()));
    checkEmpty();
}

QTEST_MAIN(TestPdfDocument)
#include "tst_pdfdocument.moc"
