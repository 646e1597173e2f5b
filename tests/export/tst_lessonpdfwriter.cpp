/*
 * Builds a three-page book with saved drawings in a temporary folder, exports it and reads the PDF
 * back, in-process through exportLesson or by running the command. init makes the book folder the
 * current one, because the paths under user and data are relative to it. The single PdfDocument
 * instance is shared: init loads the book into it and openExport puts the export in its place, so
 * what a test needs from the book's pages must be taken before that call. Expected positions
 * follow from the units in writeLesson and BookGroups; change them together.
 */
#include "../display/pdffixture.h"
#include "../filesizelimit.h"

#include "display/pdfdocument.h"
#include "display/pdfpage.h"
#include "export/exportfile.h"
#include "export/lessonpdfwriter.h"
#include "export/savedlesson.h"
#include "export/sheetcollector.h"
#include "ini/iniwriter.h"

#include <QDir>
#include <QFile>
#include <QPen>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <thread>

// The exported lesson read back with the PDF library: which sheets it holds and their labels, the
// teacher's items at their place, as vector paths and translucent where the highlighter is, and
// what a cancel, a full disk or a taken name leave on the disk.
class TestLessonPdfWriter : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init before every test function and every data row, and cleanup after it, so
    // no row sees the files of another.
    void init();
    void cleanup();

    void sheetsAndLabels_data();
    void sheetsAndLabels();
    void strokeAtItsPlace();
    void strokeIsVectorPath();
    void turnedPageKeepsItsTurn();
    void highlighterIsTransparent();
    void stoppedExportLeavesNoFile_data();
    void stoppedExportLeavesNoFile();
    void takenNameGetsTheNextNumber();
    void leftoverTemporaryFilesGo();
    void commandExitCodes_data();
    void commandExitCodes();

private:
    // The drawings of the fixture lesson: a red stroke on the second page (index 1), a highlighter
    // over the third page's black mark, a board sheet of the first page and a slide of question 0.
    void writeLesson();
    // Exports the saved lesson in-process, as the command does, and opens the result.
    LessonPdfWriter::Outcome exportLesson(const SheetCollector::PageChoice &choice,
                                          const QString &out, LessonPdfWriter **kept = nullptr);
    bool openExport(const QString &path);
    QImage exportedPage(int index, double dpi);

    // Held by pointer so that cleanup can delete the folder and init can make a new one for the
    // next row.
    std::unique_ptr<QTemporaryDir> dir;
    QString book;
    // The working directory from before init, which cleanup goes back to.
    QString previousDir;
    // Owns the writer of the last exportLesson call, so the pointer handed out through kept
    // outlives that call. The next export or cleanup ends it.
    std::unique_ptr<LessonPdfWriter> writer;
};

namespace {

const QColor Red(255, 0, 0);

// The fixture's drawings were saved at zoom 1 on a 96 dpi screen: 96 units to the inch.
QPointF pixelsAt(const QPointF &saved, double dpi)
{
    // For example the saved point (100, 200) lies at pixel (156.25, 312.5) when rendered at 150
    // dpi.
    return saved * dpi / 96.0;
}

bool isRed(QRgb pixel)
{
    // The limits leave out blended edge pixels: half red on white is about (255, 128, 128), which
    // is neither red here nor white below.
    return qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60;
}

bool isWhite(QRgb pixel)
{
    return qRed(pixel) > 245 && qGreen(pixel) > 245 && qBlue(pixel) > 245;
}

QRect redBounds(const QImage &image)
{
    // A null rectangle united with a pixel becomes that pixel, so no special first case is needed.
    // Without a red pixel, or with a null image, the result stays empty, and the caller has to
    // check for that.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (isRed(image.pixel(x, y))) {
                bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    return bounds;
}

// One question region and one curtain on the first page, in the text form of QSettings. The
// region's 300 by 200 units decide the slide size that sheetsAndLabels expects, and zoom 1 at 96
// dpi matches what writeGroup stores for the drawings.
const QByteArray BookGroups = "[Page0]\n"
                              "zoomFactor=1\n"
                              "dpiX=96\n"
                              "dpiY=96\n"
                              "questionItem\\size=1\n"
                              "questionItem\\1\\index=0\n"
                              "questionItem\\1\\area=0\n"
                              "questionItem\\1\\pageNumber=0\n"
                              "questionItem\\1\\rect=@Rect(50 50 300 200)\n"
                              "curtainItem\\size=1\n"
                              "curtainItem\\1\\rect=@Rect(400 400 100 100)\n";

// Writes one page group holding a single stroke. pageNumber is 0 in every group, although the
// tests expect the strokes of Page1 and Page2 on different pages: the group's name has to place
// them, not this key.
void writeGroup(IniWriter &file, const QString &group, const QPen &pen,
                const QVector<QPointF> &points)
{
    file.beginGroup(group);
    file.setValue(QStringLiteral("pageNumber"), 0);
    file.setValue(QStringLiteral("zoomFactor"), 1.0);
    file.setValue(QStringLiteral("dpiX"), 96);
    file.setValue(QStringLiteral("dpiY"), 96);
    file.beginWriteArray(QStringLiteral("drawItem"));
    file.setArrayIndex(0);
    file.setValue(QStringLiteral("pen"), pen);
    file.setPoints(QStringLiteral("points"), points);
    file.endArray();
    file.endGroup();
}

QPen redPen()
{
    // The flat cap ends the stroke exactly at its points. A square cap would add half the width, 2
    // units or about 3 pixels at 150 dpi, at each end and break the 2 pixel tolerance of
    // strokeAtItsPlace.
    QPen pen(Red, 4);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

} // namespace

// The order matters: the book has to exist before it can become the current folder, and the
// relative load, the user folder and writeLesson all depend on that folder being current.
void TestLessonPdfWriter::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    book = dir->filePath(QStringLiteral("book"));
    QVERIFY(PdfFixture::writeBook(book, 3, BookGroups));
    previousDir = QDir::currentPath();
    QVERIFY(QDir::setCurrent(book));
    QVERIFY(PdfDocument::instance().load(QStringLiteral("data/book.pdf"),
                                         PdfFixture::ownerPassword()));
    QVERIFY(QDir().mkpath(QStringLiteral("user")));
    writeLesson();
}

void TestLessonPdfWriter::cleanup()
{
    // The writer goes first, then the process leaves the book folder, and only then is the folder
    // deleted. Otherwise the process would stand in a folder that no longer exists and relative
    // paths would stop resolving.
    writer.reset();
    QDir::setCurrent(previousDir);
    dir.reset();
}

void TestLessonPdfWriter::writeLesson()
{
    IniWriter pages(QStringLiteral("user/pdf.ini"));
    // A level stroke 200 units long and 4 wide. Its round numbers are repeated in strokeAtItsPlace
    // and strokeIsVectorPath.
    writeGroup(pages, QStringLiteral("Page1"), redPen(), {QPointF(100, 200), QPointF(300, 200)});
    // The third page's mark is the square (80, 40) to (120, 80) in points.
    const QPen highlighter(QBrush(QColor(255, 255, 0, 150)), 20.0, Qt::SolidLine, Qt::FlatCap);
    // At 96 dpi the stroke runs from 30 to 150 points across and, 20 units wide, from 52.5 to 67.5
    // points down. It therefore crosses the mark and sticks out on both sides, which gives
    // highlighterIsTransparent a spot over print and one over bare paper.
    writeGroup(pages, QStringLiteral("Page2"), highlighter, {QPointF(40, 80), QPointF(200, 80)});
    QVERIFY(pages.commit());
    IniWriter board(QStringLiteral("user/scribble.ini"));
    // These points lie to the right of an A4 page, which is only about 794 units wide at 96 dpi.
    writeGroup(board, QStringLiteral("Page0"), redPen(), {QPointF(1000, 1000), QPointF(1200, 1100)});
    QVERIFY(board.commit());
    IniWriter slides(QStringLiteral("user/presentation.ini"));
    writeGroup(slides, QStringLiteral("Page0"), redPen(), {QPointF(20, 20), QPointF(80, 40)});
    QVERIFY(slides.commit());
}

// Reads the drawings from the current folder, collects the sheets for the choice and runs the
// export to its end before returning. The choice goes to both read and sheets, and the two must
// agree.
LessonPdfWriter::Outcome TestLessonPdfWriter::exportLesson(const SheetCollector::PageChoice &choice,
                                                           const QString &out,
                                                           LessonPdfWriter **kept)
{
    SavedLesson lesson;
    lesson.read(choice);
    writer = std::make_unique<LessonPdfWriter>(lesson.sheets(choice), out);
    // Without this a taken name would send the export to a numbered one, as
    // takenNameGetsTheNextNumber shows, while the callers open exactly the path they passed.
    writer->setReplaceExisting(true);
    if (kept) {
        *kept = writer.get();
    }
    return writer->run();
}

bool TestLessonPdfWriter::openExport(const QString &path)
{
    // The empty password is part of the check: the book is loaded with its owner password, the
    // export has to open without one.
    return PdfDocument::instance().load(path, QByteArray());
}

QImage TestLessonPdfWriter::exportedPage(int index, double dpi)
{
    const std::unique_ptr<PdfPage> page = PdfDocument::instance().page(index);
    // A missing page gives a null image, in which redBounds finds nothing, so the caller's check
    // fails instead of the test crashing. The fixed format keeps the pixel comparisons independent
    // of what the renderer returns.
    return page ? page->renderToImage(dpi, dpi).convertToFormat(QImage::Format_RGB32) : QImage();
}

// Chosen pages replace the drawn ones but leave the board and the slide in: choosing index 0 gives
// "Sayfa 1", "Tahta 1" and "Soru 1". Labels count from 1, indexes from 0.
void TestLessonPdfWriter::sheetsAndLabels_data()
{
    QTest::addColumn<bool>("all");
    QTest::addColumn<QList<int>>("chosen");
    QTest::addColumn<QStringList>("labels");

    QTest::newRow("pages with drawings")
        << false << QList<int>()
        << QStringList{QStringLiteral("Sayfa 2"), QStringLiteral("Sayfa 3"),
                       QStringLiteral("Tahta 1"), QStringLiteral("Soru 1")};
    QTest::newRow("chosen page without drawings")
        << false << QList<int>{0}
        << QStringList{QStringLiteral("Sayfa 1"), QStringLiteral("Tahta 1"),
                       QStringLiteral("Soru 1")};
    QTest::newRow("all pages")
        << true << QList<int>()
        << QStringList{QStringLiteral("Sayfa 1"), QStringLiteral("Sayfa 2"),
                       QStringLiteral("Sayfa 3"), QStringLiteral("Tahta 1"),
                       QStringLiteral("Soru 1")};
}

void TestLessonPdfWriter::sheetsAndLabels()
{
    QFETCH(bool, all);
    QFETCH(QList<int>, chosen);
    QFETCH(QStringList, labels);

    SheetCollector::PageChoice choice;
    choice.all = all;
    choice.pages = QSet<int>(chosen.cbegin(), chosen.cend());
    const QString out = dir->filePath(QStringLiteral("ders.pdf"));
    LessonPdfWriter *used = nullptr;
    QCOMPARE(exportLesson(choice, out, &used), LessonPdfWriter::Written);
    // The upper bound below also holds for the row with all three book pages, so the peak may not
    // grow with the number of pages.
    QVERIFY(used->peakPictures() >= 1);
    QVERIFY(used->peakPictures() <= 2);

    QVERIFY(openExport(out));
    // Compared before the loop, because a failed QCOMPARE leaves the function and so keeps the
    // label lookups within the document.
    QCOMPARE(PdfDocument::instance().pageCount(), labels.size());
    for (int i = 0; i < labels.size(); ++i) {
        QCOMPARE(PdfDocument::instance().pageLabel(i), labels.at(i));
    }
    // Only pictures of the book's pages: none of the fonts of its text.
    QFile bookFile(QStringLiteral("data/book.pdf"));
    QFile exported(out);
    QVERIFY(bookFile.open(QIODevice::ReadOnly) && exported.open(QIODevice::ReadOnly));
    // Gives the next check its meaning: if the book itself did not show this name in its raw
    // bytes, not finding it in the export would prove nothing.
    QVERIFY(bookFile.readAll().contains("/BaseFont"));
    QVERIFY(!exported.readAll().contains("/BaseFont"));
    // A book page keeps the page's size; the slide is its region: 300 × 200 units at 96 dpi.
    const std::unique_ptr<PdfPage> first = PdfDocument::instance().page(0);
    // The first sheet is a book page in every row and the last one is the slide, so both sizes can
    // be checked without knowing the row.
    QCOMPARE(first->pageSize().toSize(), PdfFixture::a4().toSize());
    const std::unique_ptr<PdfPage> slide = PdfDocument::instance().page(labels.size() - 1);
    // 300 × 72 / 96 = 225 points wide and 200 × 72 / 96 = 150 points high.
    QCOMPARE(slide->pageSize().toSize(), QSize(225, 150));
}

void TestLessonPdfWriter::strokeAtItsPlace()
{
    const QString out = dir->filePath(QStringLiteral("ders.pdf"));
    QCOMPARE(exportLesson({}, out), LessonPdfWriter::Written);
    QVERIFY(openExport(out));
    // Index 0 of the export is the book's second page: with an empty choice the first page, which
    // has no drawing in pdf.ini, is left out.
    const QImage page = exportedPage(0, 150);
    const QRect red = redBounds(page);
    QVERIFY(!red.isEmpty());
    const QPointF left = pixelsAt(QPointF(100, 200), 150);
    const QPointF right = pixelsAt(QPointF(300, 200), 150);
    // Half of the pen's 4 units, 3.125 pixels at 150 dpi. The stroke is expected from 156.25 to
    // 468.75 across and from about 309.4 to 315.6 down.
    const double halfWidth = 2 * 150 / 96.0;
    QVERIFY2(qAbs(red.left() - left.x()) <= 2, qPrintable(QString::number(red.left())));
    // QRect::right and bottom name the last pixel inside, so the outer edge is one further.
    QVERIFY2(qAbs(red.right() + 1 - right.x()) <= 2, qPrintable(QString::number(red.right())));
    QVERIFY2(qAbs(red.top() - (left.y() - halfWidth)) <= 2, qPrintable(QString::number(red.top())));
    QVERIFY2(qAbs(red.bottom() + 1 - (left.y() + halfWidth)) <= 2,
             qPrintable(QString::number(red.bottom())));
}

void TestLessonPdfWriter::strokeIsVectorPath()
{
    const QString out = dir->filePath(QStringLiteral("ders.pdf"));
    QCOMPARE(exportLesson({}, out), LessonPdfWriter::Written);
    QVERIFY(openExport(out));
    // At four times the export's resolution a painted-in stroke would blur over four pixels at
    // each edge; a vector path stays sharp: between white paper and red at most one pixel.
    const QImage page = exportedPage(0, 600);
    // Both coordinates come to 200 × 600 / 96 = 1250: halfway along the stroke, far from its ends,
    // and on its middle line.
    const int x = qRound(pixelsAt(QPointF(200, 200), 600).x());
    const int middle = qRound(pixelsAt(QPointF(200, 200), 600).y());
    int red = 0;
    int between = 0;
    // The stroke is 25 pixels thick here, so 40 pixels either way cross it whole with paper on
    // both sides. That paper has to be blank, since any print that is neither red nor white counts
    // as between.
    for (int y = middle - 40; y <= middle + 40; ++y) {
        const QRgb pixel = page.pixel(x, y);
        if (isRed(pixel)) {
            ++red;
        } else if (!isWhite(pixel)) {
            ++between;
        }
    }
    // 4 × 600 / 96 is exactly 25, so the integer division loses nothing.
    QVERIFY2(qAbs(red - 4 * 600 / 96) <= 2, qPrintable(QString::number(red)));
    QVERIFY2(between <= 2, qPrintable(QString::number(between)));
}

void TestLessonPdfWriter::turnedPageKeepsItsTurn()
{
    // The book's second page turned a quarter by the document: the export shows it as the book
    // does, landscape, its mark where the book's own page has it.
    const QString plain = dir->filePath(QStringLiteral("plain.pdf"));
    const QString turned = dir->filePath(QStringLiteral("turned.pdf"));
    QVERIFY(PdfFixture::writePdf(plain, 3));
    QProcess qpdf;
    // qpdf counts pages from 1, so page 2 is index 1 here; +90 adds a quarter turn clockwise. The
    // program has to be on the path, otherwise the wait below returns false and the test fails.
    qpdf.start(QStringLiteral("qpdf"), {QStringLiteral("--rotate=+90:2"), plain, turned});
    QVERIFY(qpdf.waitForFinished(60000));
    QCOMPARE(qpdf.exitCode(), 0);
    QVERIFY(PdfFixture::encrypt(turned, QStringLiteral("data/book.pdf")));
    // init loaded the file that was just overwritten, so the turned book has to be loaded again
    // before anything is rendered or exported.
    QVERIFY(PdfDocument::instance().load(QStringLiteral("data/book.pdf"),
                                         PdfFixture::ownerPassword()));
    // Rendered now, because openExport takes the book out of the shared document. At 72 dpi one
    // pixel is one point.
    const QImage book = PdfDocument::instance().page(1)->renderToImage(72, 72).convertToFormat(
        QImage::Format_RGB32);

    SheetCollector::PageChoice second;
    second.pages = {1};
    const QString out = dir->filePath(QStringLiteral("ders.pdf"));
    QCOMPARE(exportLesson(second, out), LessonPdfWriter::Written);
    QVERIFY(openExport(out));
    // A4 is 595 by 842 points upright; the quarter turn swaps the sides.
    QCOMPARE(PdfDocument::instance().page(0)->pageSize().toSize(), QSize(842, 595));
    const QImage exported = exportedPage(0, 72);
    QCOMPARE(exported.size(), book.size());
    auto markOf = [](const QImage &image) {
        QRect mark;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // The exported page also carries the red stroke, which the book's page lacks. Pure
                // red has a gray value of 87, so the limit of 40 keeps it out and takes only the
                // black mark.
                if (qGray(image.pixel(x, y)) < 40) {
                    mark |= QRect(x, y, 1, 1);
                }
            }
        }
        return mark;
    };
    const QRect expected = markOf(book);
    const QRect found = markOf(exported);
    // Without this two pages that both lack the mark would compare as equal.
    QVERIFY(!expected.isEmpty());
    // Comparing two opposite corners catches a moved mark as well as one of the wrong size.
    QVERIFY2((found.topLeft() - expected.topLeft()).manhattanLength() <= 2
                 && (found.bottomRight() - expected.bottomRight()).manhattanLength() <= 2,
             qPrintable(QStringLiteral("%1,%2 %3x%4")
                            .arg(found.x())
                            .arg(found.y())
                            .arg(found.width())
                            .arg(found.height())));
}

void TestLessonPdfWriter::highlighterIsTransparent()
{
    const QString out = dir->filePath(QStringLiteral("ders.pdf"));
    QCOMPARE(exportLesson({}, out), LessonPdfWriter::Written);
    QVERIFY(openExport(out));
    const QImage page = exportedPage(1, 150);
    // Over the black mark the print shows through, darkened yellow; over the paper it is a light
    // yellow: alpha 150 of 255 either way.
    const QPoint overMark = pixelsAt(QPointF(133, 80), 150).toPoint();
    // The first spot is 99.75 points across and 60 down, the middle of the black mark. This one is
    // 45 points across: inside the highlighter, which starts at 30, and left of the mark, which
    // starts at 80.
    const QPoint overPaper = pixelsAt(QPointF(60, 80), 150).toPoint();
    const QRgb mark = page.pixel(overMark);
    const QRgb paper = page.pixel(overPaper);
    // Yellow at 150 of 255 over black gives (150, 150, 0). Over white, red and green stay at 255
    // and blue falls to 255 - 150 = 105. An opaque stroke would give (255, 255, 0) in both places.
    QVERIFY2(qAbs(qRed(mark) - 150) <= 12 && qAbs(qGreen(mark) - 150) <= 12 && qBlue(mark) <= 12,
             qPrintable(QColor(mark).name()));
    QVERIFY2(qRed(paper) >= 245 && qGreen(paper) >= 245 && qAbs(qBlue(paper) - 105) <= 12,
             qPrintable(QColor(paper).name()));
}

void TestLessonPdfWriter::stoppedExportLeavesNoFile_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("cancel before the start") << QStringLiteral("cancel");
    QTest::newRow("cancel after the first page") << QStringLiteral("cancel later");
    QTest::newRow("full disk") << QStringLiteral("full");
}

void TestLessonPdfWriter::stoppedExportLeavesNoFile()
{
    QFETCH(QString, how);
    // An earlier lesson under the final name stays as it was.
    const QString out = dir->filePath(QStringLiteral("ders.pdf"));
    {
        // The inner block closes the file, so its bytes are on the disk before the export starts.
        QFile old(out);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("earlier lesson");
    }
    SheetCollector::PageChoice all;
    all.all = true;
    SavedLesson lesson;
    lesson.read(all);
    QVector<ExportSheet> sheets = lesson.sheets(all);
    // Enough pages that a cancel from another thread lands in the middle.
    for (int i = 0; i < 5; ++i) {
        // Five doublings turn the lesson's 5 sheets into 160.
        sheets += sheets;
    }
    LessonPdfWriter export_(sheets, out);
    // Replacing is allowed here, so the earlier lesson only survives if the export puts its own
    // file in place after everything was written.
    export_.setReplaceExisting(true);
    LessonPdfWriter::Outcome outcome;
    if (how == QLatin1String("full")) {
        // Lives to the end of this branch, so the earlier lesson is written before the limit and
        // read back after it. The 160 sheets have to need more than 64 KiB for the row to fail as
        // expected.
        const FileSizeLimit limit(64 * 1024);
        outcome = export_.run();
        QCOMPARE(outcome, LessonPdfWriter::Failed);
        QVERIFY(!export_.failure().isEmpty());
    } else {
        std::thread canceller;
        if (how == QLatin1String("cancel")) {
            // Cancelled before run() is called: the request has to outlast the start of the
            // export, and a run() that cleared it would write the whole lesson.
            export_.cancel();
        } else {
            canceller = std::thread([&export_] {
                // Waits for the first finished sheet, so the cancel arrives during the work.
                // sheetsDone() and cancel() are called here while run() works in the other thread.
                while (export_.sheetsDone() < 1) {
                    std::this_thread::yield();
                }
                export_.cancel();
            });
        }
        outcome = export_.run();
        // Joined before the comparisons, since a failed QCOMPARE returns at once and destroying a
        // thread that is still joinable ends the process. In the row that cancels early no thread
        // was started.
        if (canceller.joinable()) {
            canceller.join();
        }
        QCOMPARE(outcome, LessonPdfWriter::Cancelled);
        // Had all sheets been done, the cancel would have come too late to stop anything.
        QVERIFY(export_.sheetsDone() < export_.sheetCount());
    }
    QFile old(out);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("earlier lesson"));
    QVERIFY(!QFile::exists(ExportFile::temporaryPath(out)));
}

void TestLessonPdfWriter::takenNameGetsTheNextNumber()
{
    const QDate day(2026, 12, 31);
    const QString folder = dir->filePath(QStringLiteral("stick"));
    QVERIFY(QDir().mkpath(folder));
    const QString first = ExportFile::freeLessonPath(folder, day);
    QCOMPARE(QFileInfo(first).fileName(), QStringLiteral("Ders-2026-12-31.pdf"));

    // The name is taken after it was chosen (another export, a copy onto the stick): the export
    // lands under the next number and the file there keeps its bytes.
    {
        QFile taken(first);
        QVERIFY(taken.open(QIODevice::WriteOnly));
        taken.write("taken");
    }
    SavedLesson lesson;
    lesson.read({});
    // setReplaceExisting is not called here: by default the writer must leave a taken name alone.
    // writtenPath() then tells the real name, which differs from the path passed in.
    LessonPdfWriter export_(lesson.sheets({}), first);
    QCOMPARE(export_.run(), LessonPdfWriter::Written);
    QCOMPARE(QFileInfo(export_.writtenPath()).fileName(), QStringLiteral("Ders-2026-12-31-2.pdf"));
    QFile taken(first);
    QVERIFY(taken.open(QIODevice::ReadOnly));
    QCOMPARE(taken.readAll(), QByteArray("taken"));
    // The plain name and number 2 are both taken by now, so the next free one is 3.
    QCOMPARE(QFileInfo(ExportFile::freeLessonPath(folder, day)).fileName(),
             QStringLiteral("Ders-2026-12-31-3.pdf"));
}

void TestLessonPdfWriter::leftoverTemporaryFilesGo()
{
    const QString folder = dir->filePath(QStringLiteral("stick"));
    QVERIFY(QDir().mkpath(folder));
    // Temporary names of lesson exports, one plain and one numbered: a leading dot, the lesson's
    // name and ".part".
    const QStringList leftovers{QStringLiteral(".Ders-2026-12-30.pdf.part"),
                                QStringLiteral(".Ders-2026-12-31-2.pdf.part")};
    // What has to stay: a finished lesson, and a ".part" file whose name is not that of a lesson.
    const QStringList others{QStringLiteral("Ders-2026-12-30.pdf"),
                             QStringLiteral(".odev.pdf.part")};
    for (const QString &name : leftovers + others) {
        QFile file(QDir(folder).filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    ExportFile::removeLeftovers(folder);
    for (const QString &name : leftovers) {
        QVERIFY2(!QFile::exists(QDir(folder).filePath(name)), qPrintable(name));
    }
    for (const QString &name : others) {
        QVERIFY2(QFile::exists(QDir(folder).filePath(name)), qPrintable(name));
    }
}

// BOOK, OUT and NOWHERE are placeholders that the test replaces. Qt Test calls this function
// before init, when the temporary folder and its paths do not exist yet.
void TestLessonPdfWriter::commandExitCodes_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("withDrawings");
    QTest::addColumn<int>("exitCode");

    QTest::newRow("saved lesson") << QStringList{QStringLiteral("BOOK"), QStringLiteral("OUT")}
                                  << true << 0;
    QTest::newRow("all pages at 72 dpi")
        << QStringList{QStringLiteral("BOOK"), QStringLiteral("OUT"), QStringLiteral("--all"),
                       QStringLiteral("--dpi"), QStringLiteral("72")}
        << false << 0;
    QTest::newRow("nothing drawn") << QStringList{QStringLiteral("BOOK"), QStringLiteral("OUT")}
                                   << false << 2;
    // The book has three pages and the option counts from 0, so 2 is the last valid number and 3
    // is already outside.
    QTest::newRow("page outside the book")
        << QStringList{QStringLiteral("BOOK"), QStringLiteral("OUT"), QStringLiteral("--pages"),
                       QStringLiteral("3")}
        << true << 2;
    QTest::newRow("unknown option")
        << QStringList{QStringLiteral("BOOK"), QStringLiteral("OUT"), QStringLiteral("--zoom")}
        << true << 2;
    QTest::newRow("missing book folder")
        << QStringList{QStringLiteral("NOWHERE"), QStringLiteral("OUT")} << true << 2;
    QTest::newRow("missing output folder")
        << QStringList{QStringLiteral("BOOK"), QStringLiteral("NOWHERE/ders.pdf")} << true << 2;
}

void TestLessonPdfWriter::commandExitCodes()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, withDrawings);
    QFETCH(int, exitCode);

    // init always saves drawings, so the rows without them take the three files away again.
    if (!withDrawings) {
        for (const char *name : {"user/pdf.ini", "user/scribble.ini", "user/presentation.ini"}) {
            QVERIFY(QFile::remove(QLatin1String(name)));
        }
    }
    const QString out = dir->filePath(QStringLiteral("ders.pdf"));
    for (QString &argument : arguments) {
        argument.replace(QLatin1String("BOOK"), book)
            .replace(QLatin1String("NOWHERE"), dir->filePath(QStringLiteral("nowhere")));
        // OUT is compared as a whole argument, so the same letters inside a path are left alone.
        if (argument == QLatin1String("OUT")) {
            argument = out;
        }
    }
    QProcess command;
    // The program's path comes from the environment. If the variable is unset nothing starts and
    // the wait below fails the test.
    command.start(qEnvironmentVariable("BOARDBOOK_EXPORT"), arguments);
    QVERIFY(command.waitForFinished(120000));
    // Checked first, because an exit code means nothing after a crash.
    QCOMPARE(command.exitStatus(), QProcess::NormalExit);
    const QString errors = QString::fromUtf8(command.readAllStandardError());
    // Not a QCOMPARE, so that a wrong code prints what the command wrote to its error output.
    QVERIFY2(command.exitCode() == exitCode, qPrintable(errors));
    QCOMPARE(QFile::exists(out), exitCode == 0);
    // A failure says why, in one Turkish line at least.
    QCOMPARE(errors.contains(QLatin1String("boardbook-export: ")), exitCode != 0);
    QVERIFY(!QFile::exists(ExportFile::temporaryPath(out)));
}

// The class is declared in a .cpp file, so its generated meta-object code has to be included after
// it; without that the Q_OBJECT class does not link.
QTEST_MAIN(TestLessonPdfWriter)
#include "tst_lessonpdfwriter.moc"
