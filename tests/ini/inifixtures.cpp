/*
 * Makes test data for the ini reader and compares that reader with QSettings, which serves as the
 * reference. Values come from a seed, so a failing one can be made again. For damaged files,
 * annotationFile gives good bytes, a row of addDamageRows names a piece and its replacement,
 * damaged swaps them and writeFile puts the result on the disk. The rows search for exact bytes
 * that annotationFile produces, so a change to its values can leave a row without a match.
 */
#include "inifixtures.h"

#include "ini/inifinding.h"
#include "ini/inireader.h"
#include "ini/inivalue.h"

#include <QFile>
#include <QLineF>
#include <QPen>
#include <QPolygonF>
#include <QRandomGenerator>
#include <QRectF>
#include <QSettings>
#include <QUrl>
#include <QtTest>

#include <cstring>

namespace IniFixtures {

namespace {

QString randomText(QRandomGenerator &random)
{
    // Besides Turkish letters this holds characters the ini format treats specially, such as
    // quotes, separators, backslashes, "@", "%" and line ends, so that escaping is exercised
    // often.
    static const QString alphabet = QStringLiteral(
        "abcçdefgğhıijklmnoöprsştuüvyzABCÇDEFGĞHIİJKLMNOÖPRSŞTUÜVYZ0123456789 ,;=\"\\@%/\t\n\r()[]#"
        "\x01\x7f\u00a0\u20ac");
    // The upper bound is exclusive: 0 to 23 characters, the empty text included.
    const int length = int(random.bounded(0, 24));
    QString text;
    for (int i = 0; i < length; ++i) {
        text += alphabet.at(int(random.bounded(alphabet.size())));
    }
    // QSettings marks typed values with a leading "@", as in "@Rect(...)", so plain text that
    // starts with one must not be taken for such a value.
    if (random.bounded(8) == 0) {
        text.prepend(QLatin1Char('@'));
    }
    // A NUL at the end is lost by any code that treats the text as a C string.
    if (random.bounded(10) == 0) {
        text += QChar(0);
    }
    return text;
}

double randomDouble(QRandomGenerator &random)
{
    switch (random.bounded(4)) {
    case 0:
        return double(random.bounded(-2000, 2000));
    case 1:
        return random.generateDouble() * 1000.0 - 500.0;
    case 2:
        // Eighths from 0 to 499.875, which a double holds exactly.
        return double(random.bounded(0, 4000)) / 8.0;
    default: {
        // Any finite bit pattern: the escapes of every byte.
        double v;
        // Tries again until the number is finite and at most 1e6 in size, the range compareGroup
        // accepts for points. About half of all bit patterns pass, so this takes about two tries
        // on average.
        do {
            const quint64 bits = random.generate64();
            // Copying the bytes is the defined way to read an integer's bits as a double; a
            // pointer cast would break the aliasing rules.
            std::memcpy(&v, &bits, sizeof v);
        } while (!std::isfinite(v) || std::fabs(v) > 1e6);
        return v;
    }
    }
}

QPointF randomPoint(QRandomGenerator &random)
{
    return QPointF(randomDouble(random), randomDouble(random));
}

QPen randomPen(QRandomGenerator &random)
{
    QColor color = QColor::fromRgb(int(random.bounded(256)), int(random.bounded(256)),
                                   int(random.bounded(256)), int(random.bounded(256)));
    // About one pen in three gets an HSV colour instead of RGB with alpha. QColor keeps which of
    // the two it was, so both kinds have to survive being stored.
    if (random.bounded(3) == 0) {
        color = QColor::fromHsv(int(random.bounded(360)), int(random.bounded(256)),
                                int(random.bounded(256)));
    }
    QPen pen(color);
    // 0 to 49.875 in steps of an eighth. Width 0 is a valid pen too.
    pen.setWidthF(double(random.bounded(0, 400)) / 8.0);
    const Qt::PenCapStyle caps[] = {Qt::FlatCap, Qt::SquareCap, Qt::RoundCap};
    const Qt::PenJoinStyle joins[] = {Qt::MiterJoin, Qt::BevelJoin, Qt::RoundJoin};
    const Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine};
    pen.setCapStyle(caps[random.bounded(3)]);
    pen.setJoinStyle(joins[random.bounded(3)]);
    pen.setStyle(styles[random.bounded(4)]);
    // Has to come after setStyle: setDashPattern switches the pen to a custom dash style, and a
    // later setStyle would drop the pattern.
    if (random.bounded(5) == 0) {
        pen.setDashPattern({2.0, 3.5, 1.0, 4.0});
    }
    return pen;
}

} // namespace

QVariant randomValue(quint32 seed)
{
    QRandomGenerator random(seed);
    // Draws 0 to 12. Text has two numbers and so comes up twice as often as any other kind; 12
    // falls to the default.
    switch (random.bounded(13)) {
    case 0:
    case 1:
        return randomText(random);
    case 2:
        return int(random.bounded(-100000, 100000));
    case 3:
        return randomDouble(random);
    case 4:
        return randomPen(random);
    case 5:
        return randomPoint(random);
    case 6:
        return QRectF(randomPoint(random), QSizeF(randomDouble(random), randomDouble(random)));
    case 7:
        return QLineF(randomPoint(random), randomPoint(random));
    case 8: {
        QPolygonF polygon;
        // 0 to 4 points, so empty polygons occur as well.
        const int n = int(random.bounded(0, 5));
        for (int i = 0; i < n; ++i) {
            polygon << randomPoint(random);
        }
        return QVariant::fromValue(polygon);
    }
    case 9:
        // Both kinds of address get random text appended, so characters that a URL has to encode
        // turn up here too.
        return random.bounded(2)
                   ? QUrl::fromLocalFile(QStringLiteral("/okul/ders/") + randomText(random))
                   : QUrl(QStringLiteral("https://örnek.org/a?b=") + randomText(random));
    case 10: {
        QVariantList points;
        // Covers the empty list, the single point and one list long enough to make a very long
        // line.
        const int sizes[] = {0, 1, 2, 7, 300};
        const int n = sizes[random.bounded(5)];
        for (int i = 0; i < n; ++i) {
            points << randomPoint(random);
        }
        return points;
    }
    case 11: {
        QStringList list;
        const int n = int(random.bounded(0, 4));
        for (int i = 0; i < n; ++i) {
            list << randomText(random);
        }
        return list;
    }
    default:
        // The comma matters: in an ini file it separates the entries of a list, so this text must
        // come back as one string and not as two.
        return QStringLiteral("Öğretmen %1, şimdi").arg(random.bounded(100));
    }
}

QList<Value> randomValues(quint32 seed, int count)
{
    QRandomGenerator random(seed);
    // The last group has a space and a letter outside ASCII, which have to be escaped in a group
    // line.
    static const QStringList groups = {QStringLiteral("Page0"), QStringLiteral("Page12"),
                                       QStringLiteral("Toc"), QStringLiteral("Şekil grubu")};
    // A slash in a key makes subgroups, so "drawItem/1/points" also tests childGroups and the
    // descent in compareGroup.
    static const QStringList keys = {QStringLiteral("pen"),
                                     QStringLiteral("drawItem/1/points"),
                                     QStringLiteral("drawItem/10/pen"),
                                     QStringLiteral("metin yazı"),
                                     QStringLiteral("a%b"),
                                     QStringLiteral("size")};
    QList<Value> values;
    for (int i = 0; i < count; ++i) {
        // The loop number at the end makes every key unique, so no value overwrites an earlier
        // one. Each value gets a seed of its own and can be made again with randomValue alone.
        values.append({groups.at(int(random.bounded(groups.size()))),
                       keys.at(int(random.bounded(keys.size()))) + QString::number(i),
                       randomValue(random.generate())});
    }
    return values;
}

// Lets QSettings write the file and returns its bytes, or an empty array if the file can't be read
// back. The two page groups differ only in pageNumber: the first takes the damage, the second
// shows whether the rest still reads.
QByteArray annotationFile(const QString &dir)
{
    const QString path = dir + QStringLiteral("/fixture.ini");
    // QSettings would merge into a file left by an earlier call, keeping its old keys.
    QFile::remove(path);
    {
        // The inner block matters: the destructor of QSettings writes the file, so it has to run
        // before the file is read below.
        QSettings settings(path, QSettings::IniFormat);
        for (int page = 1; page <= 2; ++page) {
            settings.beginGroup(QStringLiteral("Page%1").arg(page));
            settings.setValue(QStringLiteral("pageNumber"), page);
            settings.setValue(QStringLiteral("zoomFactor"), 1.5);
            settings.setValue(QStringLiteral("dpiX"), 96);
            settings.setValue(QStringLiteral("dpiY"), 96);
            settings.beginWriteArray(QStringLiteral("drawItem"));
            settings.setArrayIndex(0);
            settings.setValue(QStringLiteral("pen"), QPen(Qt::red, 3));
            settings.setValue(QStringLiteral("points"),
                              QVariantList{QPointF(10.5, 20), QPointF(30, 40.25), QPointF(50, 60)});
            // Closing the array writes its size, the "drawItem\size=1" that several damage rows
            // look for.
            settings.endArray();
            settings.beginWriteArray(QStringLiteral("triangleItem"));
            settings.setArrayIndex(0);
            settings.setValue(QStringLiteral("pen"), QPen(Qt::blue, 2));
            settings.setValue(
                QStringLiteral("polygon"),
                QVariant::fromValue(QPolygonF({QPointF(1, 2), QPointF(3, 4), QPointF(5, 1)})));
            settings.endArray();
            settings.beginWriteArray(QStringLiteral("curtainItem"));
            settings.setArrayIndex(0);
            settings.setValue(QStringLiteral("rect"), QRectF(100, 200, 300, 50));
            settings.endArray();
            settings.endGroup();
        }
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return QByteArray();
    }
    return file.readAll();
}

void addDamageRows()
{
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<int>("kind");

    // Each damage lies in the first group, Page1; Page2 must read exactly as before.
    QTest::newRow("stray quote") << QByteArray("dpiX=96") << QByteArray("dpiX=\"96")
                                 << int(IniFinding::UnclosedQuote);
    // Puts a line end into the middle of a stored value, so the rest of it lands on a line of its
    // own.
    QTest::newRow("cut value") << QByteArray("\\0\\0\\0\\x1a") << QByteArray("\\0\\0\\0\\x1a\n")
                               << int(IniFinding::BadValue);
    QTest::newRow("changed byte in a point")
        << QByteArray("\\x1a@") << QByteArray("\\|1a@") << int(IniFinding::BadValue);
    // The polygon has three points; the count stored before them becomes the largest 32-bit
    // number. A reader that reserved memory by it would ask for billions of points.
    QTest::newRow("huge count") << QByteArray("QPolygonF\\0\\0\\0\\0\\x3")
                                << QByteArray("QPolygonF\\0\\xff\\xff\\xff\\xff")
                                << int(IniFinding::BadValue);
    QTest::newRow("huge array size")
        << QByteArray("drawItem\\size=1") << QByteArray("drawItem\\size=2000000000")
        << int(IniFinding::HugeCount);
    QTest::newRow("bad colour") << QByteArray("\\x1\\x1\\xff\\xff")
                                << QByteArray("\\x1\\x7f\\xff\\xff") << int(IniFinding::BadPen);
    // The three NUL bytes are built with a count, because a plain literal would end at the first
    // one.
    QTest::newRow("NUL bytes") << QByteArray("zoomFactor=")
                               << QByteArray("zoomF") + QByteArray(3, '\0') + QByteArray("ctor=")
                               << int(IniFinding::NulBytes);
    QTest::newRow("line without =")
        << QByteArray("dpiY=96") << QByteArray("dpiY 96") << int(IniFinding::LineWithoutEquals);
    QTest::newRow("group line without ]")
        << QByteArray("[Page1]") << QByteArray("[Page1") << int(IniFinding::BadGroupLine);
    QTest::newRow("backslash at a line end")
        << QByteArray("dpiX=96") << QByteArray("dpiX=96\\") << int(IniFinding::EscapedLineEnd);
    // Renames dpiX to dpiY, so the group holds dpiY twice.
    QTest::newRow("key repeated") << QByteArray("dpiX=96") << QByteArray("dpiY=96")
                                  << int(IniFinding::RepeatedKey);
    QTest::newRow("negative array size") << QByteArray("drawItem\\size=1")
                                         << QByteArray("drawItem\\size=-5")
                                         << int(IniFinding::ArrayMismatch);
    // The number is the largest 32-bit int, so adding one to it would overflow; the array's size
    // is still 1.
    QTest::newRow("entry numbered past the size")
        << QByteArray("drawItem\\1\\pen") << QByteArray("drawItem\\2147483647\\pen")
        << int(IniFinding::ArrayMismatch);
}

QByteArray damaged(const QByteArray &good, const QByteArray &from, const QByteArray &to)
{
    QByteArray bytes = good;
    const int at = bytes.indexOf(from);
    // An empty result tells the caller that the row does not fit: the piece is missing, or its
    // first occurrence lies in the second group, which has to stay whole. Without a "[Page2]" line
    // the search gives -1 and the result is empty as well.
    if (at < 0 || at > bytes.indexOf("[Page2]")) {
        return QByteArray();
    }
    return bytes.replace(at, from.size(), to);
}

QString writeFile(const QString &dir, const QByteArray &bytes)
{
    // Counts over all calls, so each file gets a new name. QSettings objects on the same path
    // share their state, and a reused name could show the content of an earlier file.
    static int number = 0;
    const QString path = dir + QStringLiteral("/file%1.ini").arg(++number);
    QFile file(path);
    // A short write counts as a failure too, and the caller gets an empty path.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        return QString();
    }
    return path;
}

namespace {

// Two values are the same when they have the same type and the same stored text.
bool same(const QVariant &a, const QVariant &b)
{
    // A list's empty text may be null on one side and empty on the other: equal all the same.
    if (a.userType() == QMetaType::QStringList && b.userType() == QMetaType::QStringList) {
        return a.toStringList() == b.toStringList();
    }
    return a.userType() == b.userType() && IniValue::toText(a) == IniValue::toText(b)
           && (a.userType() != QMetaType::QVariantList || a.toList().size() == b.toList().size());
}

// Compares one group and then descends into its subgroups. Both objects must stand in the same
// group on entry and are back there on return.
void compareGroup(QSettings &settings, IniReader &reader)
{
    // Compares lists, so the order of the keys has to match as well, not just the set.
    QCOMPARE(reader.childKeys(), settings.childKeys());
    QCOMPARE(reader.childGroups(), settings.childGroups());
    const QStringList keys = settings.childKeys();
    for (const QString &key : keys) {
        const QVariant expected = settings.value(key);
        const QVariant actual = reader.value(key);
        if (!same(expected, actual)) {
            QByteArray a;
            QByteArray b;
            // Both values are written out in stored form for the message, cut to 300 bytes each
            // because a list of points can be very long.
            IniValue::appendValue(expected, a);
            IniValue::appendValue(actual, b);
            QFAIL(qPrintable(QStringLiteral("%1/%2: settings class %3 (%4), reader %5 (%6)")
                                 .arg(settings.group(), key, QString::fromLatin1(a.left(300)),
                                      QLatin1String(expected.typeName()),
                                      QString::fromLatin1(b.left(300)),
                                      QLatin1String(actual.typeName()))));
        }
    }
    // A list's points as the annotation reader takes them: those that are points within range.
    for (const QString &key : keys) {
        const QVariant expected = settings.value(key);
        if (expected.userType() != QMetaType::QVariantList) {
            continue;
        }
        QVector<QPointF> points;
        const QVariantList list = expected.toList();
        for (const QVariant &item : list) {
            const QPointF point = item.toPointF();
            // The type has to be checked as well: toPointF gives (0, 0) for an item that is no
            // point, and that would pass the range test.
            if ((item.userType() == QMetaType::QPointF || item.userType() == QMetaType::QPoint)
                && std::isfinite(point.x()) && std::isfinite(point.y())
                && std::fabs(point.x()) <= 1e6 && std::fabs(point.y()) <= 1e6) {
                points.append(point);
            }
        }
        QCOMPARE(reader.points(key), points);
    }
    const QStringList groups = settings.childGroups();
    for (const QString &group : groups) {
        settings.beginGroup(group);
        reader.beginGroup(group);
        compareGroup(settings, reader);
        // Both leave the group before the failure check, so they stay in step even when the
        // comparison stops early.
        settings.endGroup();
        reader.endGroup();
        // A failed QCOMPARE or QFAIL leaves only the function it stands in. Without this check the
        // outer calls would carry on and report further differences after the first.
        if (QTest::currentTestFailed()) {
            return;
        }
    }
}

} // namespace

void compareWithSettings(QSettings &settings, IniReader &reader)
{
    // Starts at the group in which both stand. A failure is recorded but does not stop the caller,
    // which has to ask QTest::currentTestFailed() if it wants to go no further.
    compareGroup(settings, reader);
}

} // namespace IniFixtures
