/*
 * Builds book folders in a temporary directory, runs the checker in them and compares what it
 * reports with what was put wrong. BookCheck is given no path: it works on the current directory,
 * so a test first fills a folder, then enters it, then calls run() and reads the results from the
 * checker's findings and book members. Most cases are rows of one table, in which a single
 * replacement in the fixture's settings has to bring about one named finding at one named place.
 * The password, the encrypted PDF, the sample book and the README are found through environment
 * variables, which have to be set before the tests start.
 */
#include "bookfixture.h"

#include "check/bookcheck.h"
#include "check/checkreport.h"
#include "check/keycheck.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

// What the checker finds in a book folder: one small broken book per kind of finding, nothing in the
// clean fixture book, no error in the sample book.
class TestBookCheck : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void cleanFixtureHasNoFinding();
    void sampleBookIsClean();
    void findings_data();
    void findings();
    void missingSettingsFile();
    void countlessRegions();
    void guideExampleIsClean();
    void nearestKey_data();
    void nearestKey();

private:
    // Makes the fixture book with these settings in the test's folder, enters it and returns what
    // a full run reports.
    QList<Finding> check(const QByteArray &settings);
    static QString describe(const QList<Finding> &findings);

    QString startDirectory;
    // Made anew for each test and each data row. BookFixture::make() can fill a folder only once:
    // QFile::copy() does not overwrite and mkfifo() fails on a name that exists.
    std::unique_ptr<QTemporaryDir> folder;
};

void TestBookCheck::init()
{
    startDirectory = QDir::currentPath();
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
}

void TestBookCheck::cleanup()
{
    // The process leaves the folder before it is removed, and the next init() again starts from
    // the original directory.
    QDir::setCurrent(startDirectory);
    folder.reset();
}

QList<Finding> TestBookCheck::check(const QByteArray &settings)
{
    // The fixture is written through the folder's full path, so it does not depend on the
    // directory left behind by init().
    if (!BookFixture::make(folder->path(), settings) || !QDir::setCurrent(folder->path())) {
        return {};
    }
    BookCheck bookCheck;
    bookCheck.run();
    return bookCheck.findings;
}

QString TestBookCheck::describe(const QList<Finding> &findings)
{
    // The checker's own report serves as the failure message, so a failed test shows which
    // findings there were.
    return CheckReport::text(findings);
}

void TestBookCheck::cleanFixtureHasNoFinding()
{
    const QList<Finding> findings = check(BookFixture::settings());
    QVERIFY2(findings.isEmpty(), qPrintable(describe(findings)));
}

void TestBookCheck::sampleBookIsClean()
{
    // The model of a clean book: neither an error nor a warning.
    QVERIFY(QDir::setCurrent(qEnvironmentVariable("BOARDBOOK_SAMPLE")));
    // The sample is checked where it lies, without a temporary copy.
    BookCheck bookCheck;
    bookCheck.run();
    QVERIFY2(bookCheck.findings.isEmpty(), qPrintable(describe(bookCheck.findings)));
    // Shows that the PDF was really opened, so that the empty list does not come from a run that
    // gave up early.
    QCOMPARE(bookCheck.book.pageCount, 12);
}

void TestBookCheck::findings_data()
{
    // The first two columns go to BookFixture::changed(): it replaces the first occurrence of
    // from, so the text has to be long enough to hit the intended line, and an empty from appends
    // to the last group, [Page0]. The others describe the expected finding. error is false for a
    // warning, and an empty group, entry or key means that the finding names none.
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("error");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("key");

    const QString info = QStringLiteral("Info");
    const QString page = QStringLiteral("Page0");
    const QString toc = QStringLiteral("Toc");
    const QString q1 = QStringLiteral("questionItem/1");
    const QString q2 = QStringLiteral("questionItem/2");
    const QString none;
    const QByteArray pw = "documentPassword=" + BookFixture::password();

    // The line end is part of the text, so the whole line goes and no empty value stays behind.
    QTest::newRow("no PDF name") << QByteArray("pdfName=kitap.pdf\n") << QByteArray()
                                 << "info-name-missing" << true << info << none << "pdfName";
    // The file exists as acilis.png. Names are compared with case, as a file system that tells the
    // two apart would do.
    QTest::newRow("splash file missing")
        << QByteArray("splashName=acilis.png") << QByteArray("splashName=Acilis.png")
        << "info-file-missing" << true << info << none << "splashName";
    QTest::newRow("no password") << pw + "\n"
                                 << QByteArray() << "password-missing" << true << info << none
                                 << "documentPassword";
    QTest::newRow("password in lower case")
        << pw << "documentPassword=" + BookFixture::password().toLower() << "password-form" << true
        << info << none << "documentPassword";
    // 64 hexadecimal digits that do not open this PDF. The finding is placed at pdfName, not at
    // documentPassword.
    QTest::newRow("password of another book") << pw << "documentPassword=" + QByteArray(64, 'A')
                                              << "pdf-locked" << true << info << none << "pdfName";
    // The file exists and can be read, so the fault has to be found in its content.
    QTest::newRow("not a PDF") << QByteArray("pdfName=kitap.pdf")
                               << QByteArray("pdfName=acilis.png") << "pdf-damaged" << true << info
                               << none << "pdfName";
    // A PDF's last lines say where its cross-reference table starts, and the cut takes them away.
    QTest::newRow("PDF cut short") << QByteArray("pdfName=kitap.pdf")
                                   << QByteArray("pdfName=kesik.pdf") << "pdf-damaged" << true
                                   << info << none << "pdfName";
    // Loading succeeds here, so the finding can come only from a look beyond that, such as at the
    // pages.
    QTest::newRow("PDF with blank pages") << QByteArray("pdfName=kitap.pdf")
                                          << QByteArray("pdfName=onarilmis.pdf") << "pdf-damaged"
                                          << true << info << none << "pdfName";
    QTest::newRow("PDF padded with zeros") << QByteArray("pdfName=kitap.pdf")
                                           << QByteArray("pdfName=dolgulu.pdf") << "pdf-damaged"
                                           << true << info << none << "pdfName";
    // The row also shows that the checker does not open the pipe and wait: without a writer the
    // run would never end.
    QTest::newRow("PDF is a FIFO") << QByteArray("pdfName=kitap.pdf")
                                   << QByteArray("pdfName=boru.pdf") << "info-file-refused" << true
                                   << info << none << "pdfName";
    // From data/ the name goes up and back into data/, then up twice: it ends beside the book
    // folder, not in it.
    QTest::newRow("PDF name outside data")
        << QByteArray("pdfName=kitap.pdf") << QByteArray("pdfName=../data/../../kitap.pdf")
        << "info-file-outside" << true << info << none << "pdfName";
    QTest::newRow("splash name outside data")
        << QByteArray("splashName=acilis.png") << QByteArray("splashName=../../../../etc/passwd")
        << "info-file-outside" << true << info << none << "splashName";
    // A warning: the PDF opens and can be shown, though the settings give a password it does not
    // need.
    QTest::newRow("PDF not encrypted")
        << QByteArray("pdfName=kitap.pdf") << QByteArray("pdfName=acik.pdf") << "pdf-not-encrypted"
        << false << info << none << "pdfName";
    // The two bytes are letters in cp1254. In UTF-8, 0xDD must be followed by a byte from 0x80 to
    // 0xBF, and 0xE7 is none. The fault belongs to the file as a whole, so no group, entry or key
    // is expected.
    QTest::newRow("saved in cp1254")
        << QByteArray("answer=42") << QByteArray("answer=\xdd\xe7indekiler") << "encoding-not-utf8"
        << true << none << none << none;
    // QSettings splits an unquoted value at its commas: this answer would be read as a list of 3
    // and 5, not as one text.
    QTest::newRow("unquoted comma in an answer")
        << QByteArray("answer=42") << QByteArray("answer=3, 5") << "value-list" << true << page
        << q1 << "answer";
    // The same splitting turns 1,5 into a list of two values instead of a number.
    QTest::newRow("decimal comma in the zoom")
        << QByteArray("zoomFactor=1") << QByteArray("zoomFactor=1,5") << "value-list" << true
        << page << none << "zoomFactor";
    QTest::newRow("rectangle as a list")
        << QByteArray("@Rect(100 200 300 150)") << QByteArray("100, 200, 300, 150")
        << "rect-unparsed" << true << page << q1 << "rect";
    // QSettings knows @Rect but not @RectF and leaves the value a plain string.
    QTest::newRow("RectF form") << QByteArray("@Rect(100 200 300 150)")
                                << QByteArray("@RectF(100 200 300 150)") << "rect-unparsed" << true
                                << page << q1 << "rect";
    QTest::newRow("zoom out of range")
        << QByteArray("zoomFactor=1") << QByteArray("zoomFactor=1000") << "number-range" << true
        << page << none << "zoomFactor";
    // Above 2147483647, the largest value of a 32-bit int.
    QTest::newRow("index beyond the whole numbers")
        << QByteArray("1\\index=0") << QByteArray("1\\index=99999999999") << "number-range" << true
        << page << q1 << "index";
    // Not a whole number, which is told apart from a whole number out of range.
    QTest::newRow("decimal index") << QByteArray("1\\index=0") << QByteArray("1\\index=0.5")
                                   << "number-invalid" << true << page << q1 << "index";
    // Page 1 exists in the three-page book, so the lower-case letter is the one thing wrong.
    QTest::newRow("group in lower case")
        << QByteArray() << QByteArray("\n[page1]\nzoomFactor=1\ndpiX=96\ndpiY=96\n") << "group-name"
        << true << "page1" << none << none;
    // Pages count from 0: a book of three pages ends at Page2, and Page3 is the first name past
    // it.
    QTest::newRow("group of no page")
        << QByteArray() << QByteArray("\n[Page3]\nzoomFactor=1\ndpiX=96\ndpiY=96\n")
        << "group-no-page" << true << "Page3" << none << none;
    QTest::newRow("no dpiX") << QByteArray("dpiX=96\n") << QByteArray() << "scale-missing" << true
                             << page << none << "dpiX";
    // Zero is a number, but no scale to work with, so it is reported like an absent one and not as
    // out of range.
    QTest::newRow("zoom 0") << QByteArray("zoomFactor=1") << QByteArray("zoomFactor=0")
                            << "scale-missing" << true << page << none << "zoomFactor";
    QTest::newRow("empty region") << QByteArray("@Rect(100 200 300 150)")
                                  << QByteArray("@Rect(100 200 0 0)") << "region-empty" << true
                                  << page << q1 << "rect";
    // A4 is 210 mm wide, which makes about 794 pixels at 96 dpi. A region starting at 900 lies
    // wholly beside the page.
    QTest::newRow("region outside the page")
        << QByteArray("@Rect(100 200 300 150)") << QByteArray("@Rect(900 200 300 150)")
        << "region-outside" << true << page << q1 << "rect";
    // Spans 700 to 1000 on a page of about 794: some 94 of its 300 pixels are on the page, less
    // than half, and that is still an error.
    QTest::newRow("region mostly outside the page")
        << QByteArray("@Rect(100 200 300 150)") << QByteArray("@Rect(700 200 300 150)")
        << "region-outside" << true << page << q1 << "rect";
    // Spans 600 to 900: some 194 of its 300 pixels are on the page, more than half, so the same
    // code comes as a warning.
    QTest::newRow("region sticking out of the page")
        << QByteArray("@Rect(100 200 300 150)") << QByteArray("@Rect(600 200 300 150)")
        << "region-outside" << false << page << q1 << "rect";
    // Both questions now have index 0, and the later one is blamed.
    QTest::newRow("index repeated") << QByteArray("2\\index=1") << QByteArray("2\\index=0")
                                    << "index-repeat" << true << page << q2 << "index";
    // The indexes run 0, 2. The finding is placed at the question after the gap.
    QTest::newRow("index gap") << QByteArray("2\\index=1") << QByteArray("2\\index=2")
                               << "index-gap" << true << page << q2 << "index";
    // The question stands in [Page0] but says page 1.
    QTest::newRow("pageNumber of another page")
        << QByteArray("questionItem\\1\\pageNumber=0")
        << QByteArray("questionItem\\1\\pageNumber=1") << "pagenumber-mismatch" << true << page
        << q1 << "pageNumber";
    QTest::newRow("area neither a side nor above")
        << QByteArray("1\\area=0") << QByteArray("1\\area=5") << "area-above" << false << page << q1
        << "area";
    QTest::newRow("media file missing")
        << QByteArray("image=resim.png") << QByteArray("image=Resim.png") << "link-missing" << true
        << page << q1 << "image";
    // Comes out of data/ into the book folder itself. Being inside the book is not enough: the
    // file has to be in data/.
    QTest::newRow("media file outside data")
        << QByteArray("image=resim.png") << QByteArray("image=../data/../resim.png")
        << "link-outside" << true << page << q1 << "image";
    QTest::newRow("address without a host")
        << QByteArray("url=https://www.example.org/") << QByteArray("url=https://") << "url-invalid"
        << true << page << q2 << "url";
    // The address is well formed, so it is refused for its scheme and not as invalid.
    QTest::newRow("address of another scheme")
        << QByteArray("url=https://www.example.org/") << QByteArray("url=file:///etc/passwd")
        << "url-refused" << true << page << q2 << "url";
    // The curtain now reaches from y 580 to 620, while its question ends at 600. In the clean
    // fixture it ends at 560.
    QTest::newRow("curtain sticking out of its question")
        << QByteArray("@Rect(150 520 100 40)") << QByteArray("@Rect(150 580 100 40)")
        << "curtain-outside-questions" << false << page << "curtainItem/1"
        << "rect";
    // The curtain covers x 60 to 160 and y 150 to 270, and with it the strip left of question 1,
    // whose corner is at 100, 200.
    QTest::newRow("curtain over a button")
        << QByteArray("@Rect(150 520 100 40)") << QByteArray("@Rect(60 150 100 120)")
        << "curtain-over-button" << false << page << "curtainItem/1"
        << "rect";
    QTest::newRow("key with a typo") << QByteArray("1\\answer=42") << QByteArray("1\\anwser=42")
                                     << "key-unknown" << false << page << q1 << "anwser";
    QTest::newRow("unknown key in Info")
        << QByteArray("iconName=simge.png") << QByteArray("iconName=simge.png\nicon=simge.png")
        << "key-unknown" << false << info << none << "icon";
    // The size line keeps the right name and the element's line gets the wrong one. The finding
    // names the array as its key and has no entry.
    QTest::newRow("array name with a typo")
        << QByteArray("curtainItem\\size=1\ncurtainItem\\1")
        << QByteArray("curtainItem\\size=1\ncurtainItm\\1") << "key-unknown" << false << page
        << none << "curtainItm";
    // Too long for the normal letter size but not for a smaller one, hence a warning.
    QTest::newRow("answer that must shrink")
        << QByteArray("answer=42")
        << "answer="
               + QByteArray("Dik üçgende hipotenüsün karesi dik kenarların kareleri "
                            "toplamına eşittir ve bu yüzden kenarları 3 ve 4 birim olan dik "
                            "üçgenin hipotenüsü tam olarak 5 birimdir")
        << "answer-shrunk" << false << page << q1 << "answer";
    // 15 characters 60 times, 900 in all: shrinking no longer helps, and the warning becomes an
    // error.
    QTest::newRow("answer that does not fit")
        << QByteArray("answer=42") << "answer=" + QByteArray("uzun bir cevap ").repeated(60)
        << "answer-too-long" << true << page << q1 << "answer";
    // The indexes 0 to 3 have neither gap nor repeat, but following them leads from page 0 to page
    // 2 and back to page 1. The finding is placed at page 1, where the order turns back.
    QTest::newRow("slides against the page order")
        << QByteArray()
        << QByteArray(
               "\n[Page2]\nzoomFactor=1\ndpiX=96\ndpiY=96\nquestionItem\\size=1\n"
               "questionItem\\1\\index=2\nquestionItem\\1\\area=0\n"
               "questionItem\\1\\pageNumber=2\nquestionItem\\1\\rect=@Rect(100 200 300 150)\n"
               "\n[Page1]\nzoomFactor=1\ndpiX=96\ndpiY=96\nquestionItem\\size=1\n"
               "questionItem\\1\\index=3\nquestionItem\\1\\area=0\n"
               "questionItem\\1\\pageNumber=1\nquestionItem\\1\\rect=@Rect(100 200 300 150)\n")
        << "index-order" << false << "Page1" << q1 << "index";
    // Question 2 moves to x 120 to 420 and y 220 to 320, over question 1 at 100 to 400 and 200 to
    // 350. Its curtain stays behind, which may bring further findings; the test looks for this
    // code alone.
    QTest::newRow("question regions overlapping")
        << QByteArray("@Rect(100 500 300 100)") << QByteArray("@Rect(120 220 300 100)")
        << "question-overlap" << false << page << q2 << "rect";
    // With the region 10 pixels from the page's left edge, no room is left for the buttons beside
    // it.
    QTest::newRow("buttons off the page")
        << QByteArray("@Rect(100 200 300 150)") << QByteArray("@Rect(10 200 300 150)")
        << "buttons-outside" << false << page << q1 << "area";
    // The file is there and opens, but not as a picture, so this is not reported as missing.
    QTest::newRow("splash that is no picture")
        << QByteArray("splashName=acilis.png") << QByteArray("splashName=kitap.pdf")
        << "info-image-unreadable" << true << info << none << "splashName";
    QTest::newRow("icon that is a text file")
        << QByteArray("iconName=simge.png") << QByteArray("iconName=data.ini")
        << "info-image-unreadable" << true << info << none << "iconName";
    // Spans 760 to 860 on a page of about 794: a third of it is on the page. Curtains are held to
    // the same measure as questions.
    QTest::newRow("curtain mostly outside the page")
        << QByteArray("@Rect(150 520 100 40)") << QByteArray("@Rect(760 520 100 40)")
        << "region-outside" << true << page << "curtainItem/1"
        << "rect";
    QTest::newRow("splash larger than the screen")
        << QByteArray("splashName=acilis.png") << QByteArray("splashName=buyuk.png")
        << "splash-too-large" << false << info << none << "splashName";
    // The appended lines land in [Page0]. The cover takes x 60 to 100 and y 190 to 230, beside
    // question 1. A permanent cover over a button is an error, where a curtain over one is a
    // warning.
    QTest::newRow("cover over a button")
        << QByteArray()
        << QByteArray("permanentCurtainItem\\size=1\npermanentCurtainItem\\1\\rect=@Rect(60 190 "
                      "40 40)\n")
        << "cover-over-button" << true << page << "permanentCurtainItem/1"
        << "rect";
    QTest::newRow("toc size beyond its entries")
        << QByteArray("[Toc]\nsize=1") << QByteArray("[Toc]\nsize=3") << "toc-size" << true << toc
        << none << "size";
    // The second line in the search text ties it to the table of contents, since questions have a
    // pageNumber too. Page 3 is one past the last page, 2.
    QTest::newRow("toc page outside the book")
        << QByteArray("1\\pageNumber=0\n1\\text") << QByteArray("1\\pageNumber=3\n1\\text")
        << "toc-page-outside" << true << toc << "1"
        << "pageNumber";
    // The password stands where a message might quote the missing file's name; findings() then
    // checks that no message holds it.
    QTest::newRow("password typed as a file name")
        << QByteArray("splashName=acilis.png") << "splashName=" + BookFixture::password()
        << "info-file-missing" << true << info << none << "splashName";
    QTest::newRow("toc text empty")
        << QByteArray("1\\text=Birinci b\xc3\xb6l\xc3\xbcm") << QByteArray("1\\text=")
        << "toc-text-empty" << true << toc << "1"
        << "text";
    // QSettings turns each part into an int, and 200.5 becomes 0: the region would move to the top
    // of the page without a word.
    QTest::newRow("@Rect with decimals")
        << QByteArray("@Rect(100 200 300 150)") << QByteArray("@Rect(100 200.5 300 150)")
        << "rect-decimal" << true << page << q1 << "rect";
    // An opened quote does not end with its line, so QSettings takes the following lines into the
    // value. The finding names the group but no key.
    QTest::newRow("quote that runs on")
        << QByteArray("1\\text=Birinci") << QByteArray("1\\text=\"Birinci") << "quote-runs-on"
        << true << toc << none << none;
    // The good dpiX and dpiY lines stay, so the stray line is the only change.
    QTest::newRow("line without equals")
        << QByteArray("dpiY=96\n") << QByteArray("dpiY=96\ndpiX 96\n") << "ini-line" << true << page
        << none << none;
    QTest::newRow("group the viewer does not read")
        << QByteArray() << QByteArray("\n[Sayfa1]\nzoomFactor=1\n") << "group-unknown" << false
        << "Sayfa1" << none << none;
    QTest::newRow("no index") << QByteArray("questionItem\\1\\index=0\n") << QByteArray()
                              << "index-missing" << true << page << q1 << "index";
    QTest::newRow("empty link") << QByteArray("image=resim.png") << QByteArray("image=")
                                << "link-empty" << true << page << q1 << "image";
    QTest::newRow("toc entry without a page")
        << QByteArray("1\\pageNumber=0\n1\\text") << QByteArray("1\\text") << "toc-page-missing"
        << true << toc << "1"
        << "pageNumber";
    // @Variant holds a value in QDataStream's binary form, and this one breaks off early. The
    // doubled backslashes put QSettings' own escapes into the file, not raw bytes.
    QTest::newRow("cut binary rectangle")
        << QByteArray("@Rect(100 200 300 150)") << QByteArray("@Variant(\\0\\0\\0\\x14@Y)")
        << "value-unreadable" << true << page << q1 << "rect";
    // The array's name stands as the entry, without a number, because the fault is in its size
    // line and not in one element.
    QTest::newRow("array size beyond its entries")
        << QByteArray("questionItem\\size=2") << QByteArray("questionItem\\size=5") << "array-size"
        << true << page << "questionItem"
        << "size";
    // The entry's lines are still there, but a size of 0 makes them count for nothing. A book
    // without a table of contents is a warning.
    QTest::newRow("no toc") << QByteArray("[Toc]\nsize=1") << QByteArray("[Toc]\nsize=0")
                            << "toc-empty" << false << toc << none << none;
}

void TestBookCheck::findings()
{
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(QString, code);
    QFETCH(bool, error);
    QFETCH(QString, group);
    QFETCH(QString, entry);
    QFETCH(QString, key);

    const QByteArray settings = BookFixture::changed(from, to);
    // changed() returns an empty text when from does not occur. A row that no longer matches the
    // fixture fails here instead of checking an unchanged book.
    QVERIFY(!settings.isEmpty());
    const QList<Finding> findings = check(settings);
    // One change may bring several findings, so the code is searched for and others are allowed.
    // Place and severity are compared on the first finding with that code.
    const auto found = std::find_if(findings.cbegin(), findings.cend(),
                                    [&](const Finding &f) { return f.code == code; });
    QVERIFY2(found != findings.cend(), qPrintable(describe(findings)));
    QCOMPARE(found->severity == Finding::Error, error);
    // The settings file is named even when the fault is in a PDF or a picture, since the line to
    // correct is there.
    QCOMPARE(found->file, QStringLiteral("data/data.ini"));
    QCOMPARE(found->group, group);
    QCOMPARE(found->entry, entry);
    QCOMPARE(found->key, key);
    QVERIFY(!found->message.isEmpty());
    // Goes through all findings, not just the expected one. The lower-case form is looked for as
    // well, because one row writes the password that way.
    for (const Finding &finding : findings) {
        QVERIFY(!finding.message.toUtf8().contains(BookFixture::password()));
        QVERIFY(!finding.message.toUtf8().contains(BookFixture::password().toLower()));
    }
}

void TestBookCheck::missingSettingsFile()
{
    QVERIFY(BookFixture::make(folder->path(), BookFixture::settings()));
    QVERIFY(QFile::remove(folder->filePath(QStringLiteral("data/data.ini"))));
    QVERIFY(QDir::setCurrent(folder->path()));
    BookCheck bookCheck;
    bookCheck.run();
    // Exactly one: without settings, the checker must not go on to report the names and pages it
    // then cannot know.
    QCOMPARE(bookCheck.findings.size(), 1);
    QCOMPARE(bookCheck.findings.first().code, QStringLiteral("settings-missing"));
}

void TestBookCheck::countlessRegions()
{
    // A page of thousands of questions in one place and curtains over all their buttons: each
    // region gets its findings, never one for every pair of them.
    const int questions = 3000;
    const int curtains = 1000;
    QByteArray group = "\n[Page1]\nzoomFactor=1\ndpiX=96\ndpiY=96\n";
    group += "questionItem\\size=" + QByteArray::number(questions) + "\n";
    for (int i = 1; i <= questions; ++i) {
        const QByteArray entry = "questionItem\\" + QByteArray::number(i) + "\\";
        // Goes on from the fixture's indexes 0 and 1 with 2 to 3001, so that neither gaps nor
        // repeats add findings.
        group += entry + "index=" + QByteArray::number(i + 1) + "\n" + entry + "pageNumber=1\n"
                 + entry + "rect=@Rect(100 300 300 200)\n";
    }
    group += "curtainItem\\size=" + QByteArray::number(curtains) + "\n";
    for (int i = 1; i <= curtains; ++i) {
        // Spans x 50 to 650 and y 250 to 350, over the left edge and the top of the questions at
        // 100, 300.
        group += "curtainItem\\" + QByteArray::number(i) + "\\rect=@Rect(50 250 600 100)\n";
    }
    const QList<Finding> findings = check(BookFixture::changed(QByteArray(), group));
    QVERIFY(!findings.isEmpty());
    // At most 12000 for 4000 regions. One finding per pair would give about 4.5 million for the
    // questions alone, and 3 million more for curtains and questions.
    QVERIFY2(findings.size() < 3 * (questions + curtains),
             qPrintable(QString::number(findings.size())));
}

void TestBookCheck::guideExampleIsClean()
{
    // The data.ini that the README's guide for book authors shows, with the fixture's password and
    // the files it names.
    QFile readme(qEnvironmentVariable("BOARDBOOK_SOURCE") + QStringLiteral("/README.md"));
    QVERIFY(readme.open(QIODevice::ReadOnly));
    const QByteArray text = readme.readAll();
    const int start = text.indexOf("```ini\n");
    QVERIFY(start >= 0);
    // Takes the text between the two fences: 7 is the length of the opening one with its line end,
    // skipped at the start and taken off the length again.
    QByteArray example = text.mid(start + 7, text.indexOf("```", start + 7) - start - 7);
    const int key = example.indexOf("documentPassword=");
    QVERIFY(key >= 0);
    // Replaces the line up to its end but not the line end itself, so the next key stays on its
    // own line.
    example.replace(key, example.indexOf('\n', key) - key,
                    "documentPassword=" + BookFixture::password());
    QVERIFY(BookFixture::make(folder->path(), example));
    const QDir data(folder->filePath(QStringLiteral("data")));
    // The example names files in subfolders that the fixture does not make.
    QVERIFY(data.mkpath(QStringLiteral("resimler")) && data.mkpath(QStringLiteral("ses")));
    QVERIFY(QFile::copy(data.filePath(QStringLiteral("resim.png")),
                        data.filePath(QStringLiteral("resimler/ucgen.png"))));
    // Three bytes are enough for a clean result.
    QVERIFY(BookFixture::writeFile(data.filePath(QStringLiteral("ses/okuma.mp3")), "ID3"));
    QVERIFY(QDir::setCurrent(folder->path()));
    BookCheck bookCheck;
    bookCheck.run();
    QVERIFY2(bookCheck.findings.isEmpty(), qPrintable(describe(bookCheck.findings)));
    // Guards against an example that is clean merely because nothing was read from it.
    QCOMPARE(bookCheck.book.groups.size(), 2);
}

void TestBookCheck::nearestKey_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("nearest");

    QTest::newRow("two letters swapped") << "anwser"
                                         << "answer";
    QTest::newRow("another case") << "PageNumber"
                                  << "pageNumber";
    QTest::newRow("a letter missing") << "zoomFactr"
                                      << "zoomFactor";
    // Lacks two of the five letters of index. In so short a word that is too much for a
    // suggestion, and the answer is empty.
    QTest::newRow("too short to guess") << "idx"
                                        << "";
    // Starts with the known key rect but goes on for five more letters: a shared beginning does
    // not make a key near.
    QTest::newRow("another word") << "rectangle"
                                  << "";
}

void TestBookCheck::nearestKey()
{
    QFETCH(QString, typed);
    QFETCH(QString, nearest);
    const QStringList known{"index", "area", "rect", "pageNumber", "answer", "zoomFactor"};
    QCOMPARE(KeyCheck::nearest(typed, known), nearest);
}

// A GUI application is needed here: the fixture draws text into a PDF, and Qt's fonts require one.
QTEST_MAIN(TestBookCheck)
#include "tst_bookcheck.moc"
