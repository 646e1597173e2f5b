// The INI reader against the settings class: the same groups, keys and values for valid files of
// every value type, damage confined to where it lies, and the sane ranges of the typed values.
// boardbook-test: sanitized

#include "inifixtures.h"
#include "../../fuzz/savecheck.h"

#include "ini/inireader.h"
#include "ini/inivalue.h"

#include <QDir>
#include <QPen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

#include <cmath>
#include <limits>

// Four tests share one temporary directory. A slot whose name ends in _data fills the rows that Qt
// Test then passes one at a time to the slot without the ending. matchesSettings and
// damageConfined hold the reader against QSettings through IniFixtures::compareWithSettings.
// saneRanges checks the typed getters on a single value, and regressionInputs reads stored files
// in both text rules and asks mainly that nothing crashes and no group is lost on a save.
class TestIniReader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void matchesSettings_data();
    void matchesSettings();
    void damageConfined_data();
    void damageConfined();
    void saneRanges_data();
    void saneRanges();
    void regressionInputs();

private:
    // One directory for the whole run, as rows are built in it before the tests read them. It is
    // removed with its files when the test object is destroyed.
    QTemporaryDir dir;
};

void TestIniReader::initTestCase()
{
    // QTemporaryDir reports a failed creation only through isValid(). Failing here stops Qt Test
    // from running the other slots, which write into this directory.
    QVERIFY(dir.isValid());
}

void TestIniReader::matchesSettings_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Picks the reader's text rule: true for Utf8WhenValid, false for NoCodec. It also decides
    // whether QSettings may be given the UTF-8 codec.
    QTest::addColumn<bool>("utf8WhenValid");

    // The line end stands inside the quotes and belongs to the value, so a reader that splits at
    // each line end would take "line two" for an entry of its own.
    QTest::newRow("two-line answer") << QByteArray("[Page1]\nquestionItem\\1\\answer=\"line one\n"
                                                   "line two\"\nquestionItem\\1\\index=3\n")
                                     << false;
    // Escapes run into the text after them: \x66 is followed by \0 and a plain x, and \101 is
    // octal for A. The last two numbers exceed 16 bits (octal 1234567 is 342391, and 0x10041 is
    // above 0xFFFF), so both sides must cut them alike. The final backslash stands directly before
    // the line end.
    QTest::newRow("escapes") << QByteArray("[A]\nk=a\\tb\\x131\\x66\\0x\\101\\\"q\\\\\\;\\?\\'\n"
                                           "octal=\\1234567x\nhex=\\x10041z\nend=abc\\\n")
                             << false;
    QTest::newRow("quotes, spaces and lists")
        << QByteArray("[A]\n  spaced key  =  value with spaces  \t\nq=\" kept \"\n"
                      "list=a, b ,\"c,d\", \"e\"\nempty=\nat=@@at\n")
        << false;
    // The last two entries are malformed rectangles, one with two numbers and one with an early
    // bracket. The row asks for the same result as QSettings, whatever that is, and not for an
    // error.
    QTest::newRow("stored forms") << QByteArray(
        "[A]\nr=@Rect(1 2 3 4)\np=@Point(5 6)\ns=@Size(7 8)\ni=@Invalid()\n"
        "b=@ByteArray(abc)\nt=@String(x\\0y)\nbad=@Rect(1 2)\nodd=@Rect(1)2 3 4)\n")
                                  << false;
    // Mixes \r\n, \n and a lone \r as line ends. In the last entry a backslash stands before \r\n,
    // so both characters belong to one continued line.
    QTest::newRow("comments, blank lines and line ends") << QByteArray(
        "; a comment\r\n\r\n[A]\r\nk=1\r\n; inside\r\nj=2;tail\rl=3\n\r[B]\nx=\\\r\ny\n")
                                                         << false;
    QTest::newRow("general groups and key escapes")
        << QByteArray("top=1\n[General]\ng=2\n[%General]\nh=3\n[a%20b]\nk%C3%U011Fx=4\nk\\sub=5\n")
        << false;
    // A group that appears twice is left out: the settings class merges it, the reader takes the
    // first one as the group and reports the later one as damage.
    QTest::newRow("repeated keys") << QByteArray("[A]\nk=1\nk=2\n[B]\nx=1\n") << false;
    // Only the first = separates key from value: the youtube entry has a second one in
    // "watch?v=abc" that must stay in the text.
    QTest::newRow("links with = and spaces")
        << QByteArray("[Page0]\nquestionItem\\1\\url=example.org/a b\nquestionItem\\1\\answer=\n"
                      "questionItem\\1\\youtube=https://www.youtube.com/watch?v=abc\n"
                      "questionItem\\1\\file=docs/lesson 1.pdf\nquestionItem\\1\\audio=\n")
        << false;
    // The row passes false, so the test sets no codec on QSettings. The three bytes at the start
    // are all that tells either side that the text is UTF-8.
    QTest::newRow("byte order mark")
        << QByteArray("\xef\xbb\xbf[A]\nk=\xc3\xa7\xc4\xb1\n") << false;
    QTest::newRow("UTF-8 book file")
        << QStringLiteral("[Info]\npdfName=Sınıf-5.pdf\n[Toc]\n1\\text=Doğal sayılar, ölçme\n"
                          "1\\pageNumber=3\nsize=1\n")
               .toUtf8()
        << true;
    // Characters beyond U+FFFF sort below U+E000 to U+FFFF in the key lists, as in UTF-16.
    QTest::newRow("keys beyond U+FFFF")
        << QByteArray("[A]\n\xf0\x9f\x98\x80=1\n\xee\x80\x80=2\n\xef\xbf\xbd=3\n"
                      "\xf0\x9f\x98\x80\\x=4\n\xee\x80\x80\\y=5\n%UD800=6\n%UFFFF\\z=7\n")
        << true;
    // Byte 0xD6 opens a two-byte UTF-8 sequence but a plain g follows, so the file is not valid
    // UTF-8. The reader gets Utf8WhenValid and has to fall back by itself.
    QTest::newRow("Latin-1 book file")
        << QByteArray("[Info]\npdfName=\xd6grenci-\xfc.pdf\n") << true;

    for (quint32 seed = 1; seed <= 12; ++seed) {
        const QString path = dir.filePath(QStringLiteral("random%1.ini").arg(seed));
        {
            // The block matters: the QSettings destructor writes the pending values, so the object
            // must be gone before the file is read below.
            QSettings settings(path, QSettings::IniFormat);
            const QList<IniFixtures::Value> values = IniFixtures::randomValues(seed, 60);
            for (const IniFixtures::Value &value : values) {
                settings.setValue(value.group + QLatin1Char('/') + value.key, value.value);
            }
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QTest::newRow(qPrintable(QStringLiteral("random values, seed %1").arg(seed)))
            << file.readAll() << false;
    }

    // Large enough to be parsed in parts on several threads: every part must read as the whole.
    {
        const QString path = dir.filePath(QStringLiteral("large.ini"));
        QSettings settings(path, QSettings::IniFormat);
        for (int page = 0; page < 240; ++page) {
            const QList<IniFixtures::Value> values = IniFixtures::randomValues(quint32(page), 6);
            for (const IniFixtures::Value &value : values) {
                // The value's own group is replaced by the page, so keys drawn twice for one page
                // overwrite each other and the page keeps the later value.
                settings.setValue(QStringLiteral("Page%1/").arg(page) + value.key, value.value);
            }
            QVariantList points;
            for (int i = 0; i < 300; ++i) {
                points << QPointF(i * 1.37, page + i * 0.5);
            }
            // These strokes give the file its size: 240 pages of 300 points are 72000 points, so
            // about 59 bytes a point pass the 4 MiB asked for below.
            settings.setValue(QStringLiteral("Page%1/drawItem/1/points").arg(page), points);
            // A value with a line end, a bracketed word and a semicolon resembles a group header
            // and a comment. Cutting the file into parts must not mistake it for either.
            settings.setValue(QStringLiteral("Page%1/answer").arg(page),
                              QStringLiteral("iki\n[satır]; \"tırnak\""));
        }
        // The settings object is still alive while the file is read, so the values have to be
        // written explicitly.
        settings.sync();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // Guards the purpose of the row: a smaller file would still compare equal, but without
        // being parsed in parts.
        QVERIFY(bytes.size() > 4 * 1024 * 1024);
        QTest::newRow("large file read in parts") << bytes << false;
    }

    const QStringList books = {qEnvironmentVariable("BOARDBOOK_SAMPLE"),
                               qEnvironmentVariable("BOARDBOOK_TESTBOOK")};
    for (const QString &book : books) {
        QFile file(book + QStringLiteral("/data/data.ini"));
        // An unset variable gives an empty name, and the path would then start at the root
        // directory, so the name is tested before the file is opened. A book that is not there
        // adds no row and fails nothing.
        if (!book.isEmpty() && file.open(QIODevice::ReadOnly)) {
            QTest::newRow(qPrintable(QDir(book).dirName() + QStringLiteral(" data.ini")))
                << file.readAll() << true;
        }
    }
    QTest::newRow("annotation file") << IniFixtures::annotationFile(dir.path()) << false;
}

void TestIniReader::matchesSettings()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, utf8WhenValid);
    const QString path = IniFixtures::writeFile(dir.path(), bytes);
    QSettings settings(path, QSettings::IniFormat);
    // Only the counters of the state are wanted, and the decoded text is dropped. invalidChars
    // counts broken sequences, remainingChars the bytes of one cut off at the end of the file.
    QTextCodec::ConverterState state;
    QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    // The cast is needed where char is signed: byte 0xC3 would be negative there and pass as
    // smaller than 0x80.
    const bool ascii =
        std::all_of(bytes.cbegin(), bytes.cend(), [](char c) { return uchar(c) < 0x80; });
    if (utf8WhenValid && !ascii && state.invalidChars == 0 && state.remainingChars == 0) {
        // QSettings has to get its codec before any value is read from it. ASCII files skip this
        // because their bytes decode alike either way.
        settings.setIniCodec("UTF-8");
    }
    IniReader reader(path, utf8WhenValid ? IniReader::Utf8WhenValid : IniReader::NoCodec);
    IniFixtures::compareWithSettings(settings, reader);
}

void TestIniReader::damageConfined_data()
{
    IniFixtures::addDamageRows();
}

void TestIniReader::damageConfined()
{
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(int, kind);
    const QByteArray good = IniFixtures::annotationFile(dir.path());
    const QByteArray bytes = IniFixtures::damaged(good, from, to);
    // damaged() gives an empty array when the text to replace is not in the first group, so a row
    // that no longer suits the annotation file fails here instead of testing an undamaged file.
    QVERIFY(!bytes.isEmpty());

    // QSettings reads the good file and the reader the damaged bytes. The comparison is limited to
    // Page2, which must read as if nothing had happened to Page1.
    QSettings settings(IniFixtures::writeFile(dir.path(), good), QSettings::IniFormat);
    IniReader reader(bytes, QStringLiteral("pdf.ini"));
    settings.beginGroup(QStringLiteral("Page2"));
    reader.beginGroup(QStringLiteral("Page2"));
    IniFixtures::compareWithSettings(settings, reader);
    reader.endGroup();

    // What the annotation reader asks of the damaged group, and every value once.
    reader.beginGroup(QStringLiteral("Page1"));
    // The results of these calls are dropped. They are made for the findings that they leave
    // behind, which are examined below.
    reader.zoom(QStringLiteral("zoomFactor"));
    for (const QString &array : {QStringLiteral("drawItem"), QStringLiteral("triangleItem")}) {
        const QList<int> entries = reader.arrayEntries(array);
        for (const int i : entries) {
            reader.setArrayIndex(i);
            QPen pen;
            reader.pen(QStringLiteral("pen"), &pen);
            reader.points(QStringLiteral("points"));
            reader.polygon(QStringLiteral("polygon"));
        }
        reader.endArray();
    }
    reader.endGroup();
    reader.checkAllValues();
    const IniFindings findings = reader.findings();
    QVERIFY(!findings.isEmpty());
    bool found = false;
    for (const IniFinding &finding : findings) {
        // Checked for each finding, so a single report outside Page1 fails the row even when the
        // expected kind is found too. Other kinds may accompany the expected one.
        QCOMPARE(finding.group, QStringLiteral("Page1"));
        QCOMPARE(finding.file, QStringLiteral("pdf.ini"));
        found = found || finding.kind == kind;
    }
    QVERIFY2(found, qPrintable(findings.first().toString()));
    QVERIFY(reader.groupIsDamaged(QStringLiteral("Page1")));
    QVERIFY(!reader.groupIsDamaged(QStringLiteral("Page2")));
}

void TestIniReader::saneRanges_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("ok");

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("zoom 2.5") << "zoom" << QVariant(2.5) << true;
    // Stored as text that converts to a number, unlike "büyük" below, so the getter must refuse
    // the NaN itself and not rely on a failed conversion.
    QTest::newRow("zoom NaN") << "zoom" << QVariant(QStringLiteral("nan")) << false;
    QTest::newRow("zoom 1e308") << "zoom" << QVariant(1e308) << false;
    QTest::newRow("zoom 0.001") << "zoom" << QVariant(0.001) << false;
    QTest::newRow("zoom text") << "zoom" << QVariant(QStringLiteral("büyük")) << false;
    QTest::newRow("dpi 96") << "dpi" << QVariant(96) << true;
    QTest::newRow("dpi 0") << "dpi" << QVariant(0) << false;
    QTest::newRow("dpi 20000") << "dpi" << QVariant(20000) << false;
    QTest::newRow("rect") << "rect" << QVariant(QRectF(-10, 20, 300, 40)) << true;
    QTest::newRow("rect NaN") << "rect" << QVariant(QRectF(nan, 0, 10, 10)) << false;
    QTest::newRow("rect 2e6 wide") << "rect" << QVariant(QRectF(0, 0, 2e6, 10)) << false;
    QTest::newRow("point infinite") << "point" << QVariant(QPointF(inf, 1)) << false;
    // Coordinates may be negative and as far out as a million, while the rectangle two million
    // wide above is refused.
    QTest::newRow("point -1e6") << "point" << QVariant(QPointF(-1e6, 1)) << true;
    QTest::newRow("line 1e308") << "line" << QVariant(QLineF(0, 0, 1e308, 1)) << false;
    QTest::newRow("polygon NaN") << "polygon" << QVariant::fromValue(QPolygonF({QPointF(0, nan)}))
                                 << false;
    QTest::newRow("pen") << "pen" << QVariant(QPen(Qt::green, 4)) << true;
    QTest::newRow("pen NaN wide") << "pen" << QVariant(QPen(QBrush(Qt::red), nan)) << false;
    QTest::newRow("points, one NaN")
        << "points" << QVariant(QVariantList{QPointF(1, 2), QPointF(nan, 3), QPointF(4, 5)})
        << false;
}

void TestIniReader::saneRanges()
{
    QFETCH(QString, type);
    QFETCH(QVariant, stored);
    QFETCH(bool, ok);
    QByteArray bytes("[Page1]\nv=");
    // The value goes through the same serialiser as stored ones, so the reader gets one group with
    // the single key v in its written form.
    IniValue::appendValue(stored, bytes);
    bytes += '\n';
    IniReader reader(bytes, QStringLiteral("data.ini"));
    reader.beginGroup(QStringLiteral("Page1"));
    const QString key = QStringLiteral("v");
    bool good = false;
    if (type == QLatin1String("zoom")) {
        const double zoom = reader.zoom(key);
        // zoom() and dpi() have no flag and return 0 for a refused value. For 2.5 the result is
        // compared with 2.5; for 1e308 it must be 0, good stays false and matches the row's ok.
        good = zoom != 0;
        QCOMPARE(zoom, good ? stored.toDouble() : 0.0);
    } else if (type == QLatin1String("dpi")) {
        const int dpi = reader.dpi(key);
        good = dpi != 0;
        QCOMPARE(dpi, good ? stored.toInt() : 0);
    } else if (type == QLatin1String("rect")) {
        const QRectF rect = reader.rect(key, &good);
        // A refused value must come back as a default one, not partly filled. This also keeps NaN
        // out of the comparison, where it would not equal itself.
        QCOMPARE(rect, good ? stored.toRectF() : QRectF());
    } else if (type == QLatin1String("point")) {
        const QPointF point = reader.point(key, &good);
        QCOMPARE(point, good ? stored.toPointF() : QPointF());
    } else if (type == QLatin1String("line")) {
        const QLineF line = reader.line(key, &good);
        QCOMPARE(line, good ? stored.toLineF() : QLineF());
    } else if (type == QLatin1String("polygon")) {
        const QPolygonF polygon = reader.polygon(key, &good);
        QCOMPARE(polygon, good ? stored.value<QPolygonF>() : QPolygonF());
    } else if (type == QLatin1String("pen")) {
        QPen pen;
        good = reader.pen(key, &pen);
        // After a refusal the pen's contents are not examined, only the returned false.
        if (good) {
            QCOMPARE(pen, stored.value<QPen>());
        }
    } else {
        // A stroke keeps its good points and loses the bad one.
        const QVector<QPointF> points = reader.points(key);
        // The expected points are fixed here and not taken from the row, so another "points" row
        // needs its own expectation.
        QCOMPARE(points, QVector<QPointF>({QPointF(1, 2), QPointF(4, 5)}));
        good = reader.findings().isEmpty();
    }
    QCOMPARE(good, ok);
    // A finding is recorded exactly when the value is refused: a silent refusal fails, and so does
    // a report on a good value.
    QCOMPARE(reader.findings().isEmpty(), ok);
    if (!ok) {
        QCOMPARE(reader.findings().first().key, key);
    }
}

// Inputs that once crashed the reader or lost data (the fuzz targets add to them): each reads
// without a crash, a save of another page keeps the rest, and a valid group beside the damage
// reads whole.
void TestIniReader::regressionInputs()
{
    const QDir folder(QFINDTESTDATA("../data/ini"));
    const QStringList names = folder.entryList(QDir::Files);
    // With no names the loop below would not run and the test would pass without reading anything.
    QVERIFY(!names.isEmpty());
    for (const QString &name : names) {
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        for (const IniReader::TextRule rule : {IniReader::NoCodec, IniReader::Utf8WhenValid}) {
            IniReader reader(bytes, name, rule);
            reader.checkAllValues();
            // Taken before a group is entered, because childGroups() and childKeys() answer for
            // the current group.
            const QStringList groups = reader.childGroups();
            for (const QString &group : groups) {
                reader.beginGroup(group);
                const QStringList keys = reader.childKeys();
                // Each key is asked for as a pen, points, a rectangle and a zoom whatever it
                // really holds, so the getters also meet values of the wrong type. The results are
                // not compared.
                for (const QString &key : keys) {
                    QPen pen;
                    reader.pen(key, &pen);
                    reader.points(key);
                    reader.rect(key);
                    reader.zoom(key);
                }
                reader.endGroup();
            }
            // A save of another page keeps every group of it reading the same.
            QCOMPARE(SaveCheck::rewritePage1(dir.filePath(QStringLiteral("save.ini")), bytes),
                     QString());
            // The file name switches this check on. An input named so must hold three points in
            // the first stroke of Page2.
            if (name.contains(QLatin1String("keeps-page2"))) {
                reader.beginGroup(QStringLiteral("Page2"));
                QCOMPARE(reader.points(QStringLiteral("drawItem/1/points")).size(), 3);
                reader.endGroup();
            }
        }
    }
}

QTEST_GUILESS_MAIN(TestIniReader)
#include "tst_inireader.moc"
