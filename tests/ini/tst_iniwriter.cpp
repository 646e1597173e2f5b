// The INI writer against the settings class: the same bytes for new files and for groups rewritten
// over a saved file, untouched groups kept byte for byte even when damaged, the kept copy of a
// damaged file, and a failed write leaving the old file.
// boardbook-test: sanitized

#include "inifixtures.h"

#include "ini/iniwriter.h"

#include <QDir>
#include <QFile>
#include <QPen>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

namespace {

// A file that cannot be opened gives an empty array, just as an empty file does.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True for an empty variant list as well, since std::all_of accepts an empty range, so setPoints()
// also gets strokes without points. A QStringList has another type and is refused at once.
bool allPoints(const QVariant &value)
{
    if (value.userType() != QMetaType::QVariantList) {
        return false;
    }
    const QVariantList list = value.toList();
    return std::all_of(list.cbegin(), list.cend(),
                       [](const QVariant &v) { return v.userType() == QMetaType::QPointF; });
}

// The same values into a group, the points through the writer's own path.
void setValues(IniWriter &writer, const QList<IniFixtures::Value> &values, const QString &group)
{
    writer.beginGroup(group);
    for (const IniFixtures::Value &value : values) {
        // The list holds the values of several groups, and those of the others are skipped. A
        // group with no values still gets the array below.
        if (value.group != group) {
            continue;
        }
        if (allPoints(value.value)) {
            QVector<QPointF> points;
            const QVariantList list = value.value.toList();
            for (const QVariant &v : list) {
                points.append(v.toPointF());
            }
            writer.setPoints(value.key, points);
        } else {
            writer.setValue(value.key, value.value);
        }
    }
    // No size is given, so the writer has to work out the entry for it from the indexes used, as
    // QSettings does. The last rectangle, for i = 2, is (2, 4, 30, 40). The overload for QSettings
    // must write the same array, or the files differ.
    writer.beginWriteArray(QStringLiteral("curtainItem"));
    for (int i = 0; i < 3; ++i) {
        writer.setArrayIndex(i);
        writer.setValue(QStringLiteral("rect"), QRectF(i, 2 * i, 30, 40));
    }
    writer.endArray();
    writer.endGroup();
}

void setValues(QSettings &settings, const QList<IniFixtures::Value> &values, const QString &group)
{
    settings.beginGroup(group);
    // Removing the empty key clears the whole current group. QSettings would otherwise merge the
    // new values into the old ones, while the writer replaces a group that is written again.
    settings.remove(QString());
    for (const IniFixtures::Value &value : values) {
        if (value.group == group) {
            settings.setValue(value.key, value.value);
        }
    }
    settings.beginWriteArray(QStringLiteral("curtainItem"));
    for (int i = 0; i < 3; ++i) {
        settings.setArrayIndex(i);
        settings.setValue(QStringLiteral("rect"), QRectF(i, 2 * i, 30, 40));
    }
    settings.endArray();
    settings.endGroup();
}

} // namespace

// The tests fall into two kinds. Those named after QSettings make the same changes through both
// classes and demand identical bytes. The others damage a file or block the write, then check what
// is left on disk. IniWriter collects groups between beginGroup() and endGroup(), contents() shows
// the result, and commit() puts it in the file, after which damagedCopy() names the copy kept of a
// damaged file, or is empty.
class TestIniWriter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void matchesSettings_data();
    void matchesSettings();
    void damagedFileSave_data();
    void damagedFileSave();
    void failedWriteKeepsOldFile();
    void pointsChangedSinceTheReadAreCheckedAgain();
    void pointsOfEveryByteMatchSettings();
    void pointsInManyWindowsMatchSettings();

private:
    // Shared by the rows and most tests. Tests that need a folder to themselves, because they
    // clear it or look for a copy in it, make their own.
    QTemporaryDir dir;
};

void TestIniWriter::initTestCase()
{
    QVERIFY(dir.isValid());
}

void TestIniWriter::matchesSettings_data()
{
    // The file's bytes before the save (empty for a new file), the seed of the new values, the
    // groups written again and the groups removed after that.
    QTest::addColumn<QByteArray>("old");
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<QStringList>("rewrite");
    QTest::addColumn<QStringList>("remove");

    // The last name has a letter outside ASCII and a space, so its group header must be escaped as
    // QSettings does it.
    const QStringList all = {QStringLiteral("Page0"), QStringLiteral("Page12"),
                             QStringLiteral("Toc"), QStringLiteral("Şekil grubu")};
    for (quint32 seed = 1; seed <= 8; ++seed) {
        QTest::newRow(qPrintable(QStringLiteral("new file, seed %1").arg(seed)))
            << QByteArray() << seed << all << QStringList();
    }
    for (quint32 seed = 1; seed <= 6; ++seed) {
        const QString path = dir.filePath(QStringLiteral("old%1.ini").arg(seed));
        {
            QSettings settings(path, QSettings::IniFormat);
            // The shifted seed makes the old values differ from the new ones, so an old value left
            // in a rewritten group shows in the comparison.
            const QList<IniFixtures::Value> values = IniFixtures::randomValues(seed + 100, 40);
            for (const IniFixtures::Value &value : values) {
                settings.setValue(value.group + QLatin1Char('/') + value.key, value.value);
            }
        }
        // The choice varies with the seed. Seed 1 rewrites Page12 and Toc and removes the Turkish
        // group, which was not touched. Seed 3 rewrites Page0 and Page12 and then removes Page12
        // again, so a group written and removed in one save is covered too.
        QTest::newRow(qPrintable(QStringLiteral("over a saved file, seed %1").arg(seed)))
            << readAll(path) << seed << QStringList(all.mid(int(seed % 3), 2))
            << QStringList({all.at(int((seed + 2) % 4))});
    }
    // As text, Page12 sorts between Page1 and Page2, the two groups that the annotation file has.
    QTest::newRow("annotation file, new page between")
        << IniFixtures::annotationFile(dir.path()) << quint32(7)
        << QStringList({QStringLiteral("Page12"), QStringLiteral("Page2")})
        << QStringList({QStringLiteral("Page1")});
    QFile book(qEnvironmentVariable("BOARDBOOK_SAMPLE") + QStringLiteral("/data/data.ini"));
    if (book.open(QIODevice::ReadOnly)) {
        QTest::newRow("sample book file")
            << book.readAll() << quint32(9) << QStringList({QStringLiteral("Page12")})
            << QStringList({QStringLiteral("Page0")});
    }
}

void TestIniWriter::matchesSettings()
{
    QFETCH(QByteArray, old);
    QFETCH(quint32, seed);
    QFETCH(QStringList, rewrite);
    QFETCH(QStringList, remove);
    const QList<IniFixtures::Value> values = IniFixtures::randomValues(seed, 60);

    // Both sides start from the same bytes in a file of their own.
    const QString settingsPath = IniFixtures::writeFile(dir.path(), old);
    {
        QSettings settings(settingsPath, QSettings::IniFormat);
        for (const QString &group : qAsConst(rewrite)) {
            setValues(settings, values, group);
        }
        for (const QString &group : qAsConst(remove)) {
            settings.remove(group);
        }
        // Writing errors show in status() only after the values have gone to disk.
        settings.sync();
        QCOMPARE(settings.status(), QSettings::NoError);
    }

    const QString path = IniFixtures::writeFile(dir.path(), old);
    IniWriter writer(path);
    for (const QString &group : qAsConst(rewrite)) {
        setValues(writer, values, group);
    }
    // Removal follows rewriting, as on the settings side. The order counts for rows that remove a
    // group they have just written.
    for (const QString &group : qAsConst(remove)) {
        writer.removeGroup(group);
    }
    QVERIFY(writer.commit());
    // None of these old files is damaged, so a copy here would be a false alarm.
    QVERIFY(writer.damagedCopy().isEmpty());
    const QByteArray ours = readAll(path);
    const QByteArray theirs = readAll(settingsPath);
    if (ours != theirs) {
        int at = 0;
        // Stops at the first differing byte, or at the end of the shorter file when one is the
        // beginning of the other.
        while (at < ours.size() && at < theirs.size() && ours.at(at) == theirs.at(at)) {
            ++at;
        }
        // Shows up to 80 bytes of each file from 40 before the difference: for byte 100 these are
        // bytes 60 to 139. Both excerpts go into a single arg() call because escaped keys contain
        // sequences such as %20, which a further call could take for a place marker.
        QFAIL(qPrintable(QStringLiteral("differ at byte %1: ours \"%2\", settings class \"%3\"")
                             .arg(at)
                             .arg(QString::fromLatin1(ours.mid(std::max(0, at - 40), 80)),
                                  QString::fromLatin1(theirs.mid(std::max(0, at - 40), 80)))));
    }
}

void TestIniWriter::damagedFileSave_data()
{
    IniFixtures::addDamageRows();
}

void TestIniWriter::damagedFileSave()
{
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    const QByteArray good = IniFixtures::annotationFile(dir.path());
    const QByteArray bytes = IniFixtures::damaged(good, from, to);
    QVERIFY(!bytes.isEmpty());
    // Everything before the header of Page2, the blank line included, is what the first save must
    // leave alone.
    const QByteArray damagedPage1 = bytes.left(bytes.indexOf("[Page2]"));

    // Saving another page keeps the damaged group's bytes as they are.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("pdf.ini"));
    // writeFile() chooses the name itself, while the test needs a known one for the pattern of the
    // kept copy below.
    QVERIFY(QFile(IniFixtures::writeFile(folder.path(), bytes)).rename(path));
    {
        IniWriter writer(path);
        writer.beginGroup(QStringLiteral("Page2"));
        writer.setValue(QStringLiteral("zoomFactor"), 2.0);
        writer.endGroup();
        QVERIFY(writer.commit());
    }
    // Page2 is replaced as a whole: only the key just set remains, and its former pen, points and
    // other values are gone.
    QCOMPARE(readAll(path), damagedPage1 + "[Page2]\nzoomFactor=2\n");

    // Saving the damaged page itself first keeps the damaged file beside it.
    QVERIFY(QFile::remove(path));
    for (const QString &name : QDir(folder.path()).entryList(QDir::Files)) {
        QVERIFY(QFile::remove(folder.filePath(name)));
    }
    QVERIFY(QFile(IniFixtures::writeFile(folder.path(), bytes)).rename(path));
    IniWriter writer(path);
    writer.beginGroup(QStringLiteral("Page1"));
    writer.setValue(QStringLiteral("zoomFactor"), 2.0);
    writer.endGroup();
    QVERIFY(writer.commit());
    // The copy stands in a folder, carries the full old name and ends in eight digits, a dash and
    // six digits.
    QVERIFY(QRegularExpression(QStringLiteral("/pdf\\.ini\\.damaged-\\d{8}-\\d{6}$"))
                .match(writer.damagedCopy())
                .hasMatch());
    // The copy is the whole file as it was, not just the damaged group.
    QCOMPARE(readAll(writer.damagedCopy()), bytes);
    QVERIFY(readAll(path).startsWith("[Page1]\nzoomFactor=2\n\n[Page2]\n"));
}

void TestIniWriter::failedWriteKeepsOldFile()
{
    // Root ignores permission bits: the temporary file beside the old one gets a name too long.
    const QString path = dir.filePath(QString(250, QLatin1Char('a')));
    const QByteArray old = "[Page0]\nk=1\n";
    QVERIFY(QFile(IniFixtures::writeFile(dir.path(), old)).rename(path));
    IniWriter writer(path);
    writer.beginGroup(QStringLiteral("Page0"));
    writer.setValue(QStringLiteral("k"), 2);
    writer.endGroup();
    // The failure must be reported by commit(), and the old bytes must still be there afterwards.
    QVERIFY(!writer.commit());
    QCOMPARE(readAll(path), old);
}

void TestIniWriter::pointsChangedSinceTheReadAreCheckedAgain()
{
    // The start reads a stroke long enough to be remembered as sound; then a byte of one of its
    // points changes in the file before the save rewrites the page.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("pdf.ini"));
    {
        QSettings settings(path, QSettings::IniFormat);
        QVariantList points;
        for (int i = 0; i < 40; ++i) {
            points << QPointF(10.5 + i, 20.25 * i);
        }
        settings.setValue(QStringLiteral("Page1/drawItem/1/points"), points);
        settings.setValue(QStringLiteral("Page1/drawItem/size"), 1);
    }
    {
        // This reader is gone before the writers are made, so what is remembered about the stroke
        // has to outlive it.
        IniReader start(path);
        start.preparePoints(QStringLiteral("points"));
        QVERIFY(start.findings().isEmpty());
    }
    // Returns the writer uncommitted, so a caller can look at contents() without touching the file
    // or go on to commit().
    const auto rewrite = [&path] {
        IniWriter writer(path);
        writer.beginGroup(QStringLiteral("Page1"));
        writer.setValue(QStringLiteral("zoomFactor"), 2.0);
        writer.endGroup();
        return writer;
    };
    const QByteArray good = readAll(path);
    // With the file unchanged the rewrite must work from what was remembered. Only the contents
    // are asked for, so the file keeps its stroke for the next step.
    QVERIFY(rewrite().contents().startsWith("[Page1]\nzoomFactor=2\n"));

    QByteArray changed = good;
    const int at = changed.lastIndexOf("\\x1a@");
    QVERIFY(at > 0);
    // Five characters replace five, so the file keeps its size and only its content tells that it
    // changed.
    changed.replace(at, 5, "\\|1a@");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(changed), qint64(changed.size()));
    // QFile buffers its writes. Closing it puts the changed bytes on disk before the next writer
    // reads them.
    file.close();
    IniWriter writer = rewrite();
    QVERIFY(writer.commit());
    // A copy is kept only if the stroke was checked again. Trusting the earlier result would drop
    // the changed bytes unnoticed.
    QVERIFY(!writer.damagedCopy().isEmpty());
    QCOMPARE(readAll(writer.damagedCopy()), changed);
}

void TestIniWriter::pointsOfEveryByteMatchSettings()
{
    // Every byte value in every place of both coordinates, beside hex digits (which an escape before
    // them makes escaped too), beside bytes that are escaped themselves and beside plain ones.
    const auto withByte = [](uchar fill, int place, uchar value) {
        quint64 bits = 0;
        for (int i = 0; i < 8; ++i) {
            // Sets the byte at place to value and the other seven to fill. Fill 0x31, place 0 and
            // value 0xff give 0x31313131313131ff.
            bits |= quint64(i == place ? value : fill) << (8 * i);
        }
        double v;
        // Copying the bits gives a double with exactly these bytes, without reading an integer
        // through a pointer of another type.
        std::memcpy(&v, &bits, sizeof v);
        return v;
    };
    QVector<QPointF> points;
    QVariantList list;
    for (const uchar fill : {uchar('1'), uchar(0x05), uchar('k')}) {
        for (int place = 0; place < 8; ++place) {
            for (int value = 0; value < 256; ++value) {
                // The second coordinate uses the complement of the fill at the mirrored place.
                // Some patterns are NaN: fill 0x05, place 0 and value 0x7f make y
                // 0x7ffafafafafafafa. This is why files are compared below and not points.
                const QPointF point(withByte(fill, place, uchar(value)),
                                    withByte(uchar(0xff - fill), 7 - place, uchar(value)));
                points << point;
                list << point;
            }
        }
    }
    // Under several keys, so that the file is larger than the pieces it is written in.
    constexpr int Strokes = 4;
    const QString path = dir.filePath(QStringLiteral("everybyte.ini"));
    {
        QSettings settings(path, QSettings::IniFormat);
        for (int stroke = 1; stroke <= Strokes; ++stroke) {
            settings.setValue(QStringLiteral("Page0/drawItem/%1/points").arg(stroke), list);
        }
        settings.sync();
    }
    const QByteArray expected = readAll(path);
    // 3 fills, 8 places and 256 values make 6144 points a stroke, so four strokes must exceed
    // 491520 bytes. The next check asks for more than 1 MiB.
    QVERIFY(expected.size() > Strokes * points.size() * 20);
    QVERIFY(expected.size() > 1 << 20);
    // The writer has to start from nothing, or it would be rewriting a file that already holds the
    // expected bytes.
    QVERIFY(QFile::remove(path));
    IniWriter writer(path);
    writer.beginGroup(QStringLiteral("Page0"));
    for (int stroke = 1; stroke <= Strokes; ++stroke) {
        writer.setPoints(QStringLiteral("drawItem/%1/points").arg(stroke), points);
    }
    writer.endGroup();
    // contents() and commit() are both held against the expected bytes, so neither way of giving
    // out the result can differ unseen.
    QVERIFY(writer.contents() == expected);
    QVERIFY(writer.commit());
    QVERIFY(readAll(path) == expected);
}

void TestIniWriter::pointsInManyWindowsMatchSettings()
{
    // Strokes of every length from none to a few hundred points in two rewritten groups, a kept
    // group between them: written a few strokes at a time, on every thread the machine gives.
    const auto strokePoints = [](int group, int stroke) {
        QVector<QPointF> points;
        // Group 0 gives stroke 1 37 points and stroke 9 33, as 333 wraps at 300. The only empty
        // stroke is number 97 of group 1, where 3589 + 11 is 3600, so fewer than 97 strokes would
        // lose that case.
        const int count = (stroke * 37 + group * 11) % 300;
        for (int i = 0; i < count; ++i) {
            // The points depend on the two numbers alone, so both sides can call this separately
            // and get the same stroke.
            points << QPointF(stroke * 10.25 + i * 0.5, group * 100.0 - i * 1.75 / (stroke + 1));
        }
        return points;
    };
    const auto asList = [](const QVector<QPointF> &points) {
        QVariantList list;
        for (const QPointF &point : points) {
            list << point;
        }
        return list;
    };
    constexpr int Strokes = 120;
    const QStringList rewritten = {QStringLiteral("Page1"), QStringLiteral("Page3")};
    const QString settingsPath = dir.filePath(QStringLiteral("windows-settings.ini"));
    const QString path = dir.filePath(QStringLiteral("windows.ini"));
    {
        QSettings settings(settingsPath, QSettings::IniFormat);
        for (const QString &group :
             {QStringLiteral("Page1"), QStringLiteral("Page2"), QStringLiteral("Page3")}) {
            settings.setValue(group + QStringLiteral("/drawItem/1/points"),
                              asList({QPointF(1, 2), QPointF(3, 4)}));
            settings.setValue(group + QStringLiteral("/zoomFactor"), 1.5);
        }
        settings.sync();
    }
    // The copy is made once the settings object has written its file, so both sides begin with
    // identical bytes.
    QVERIFY(QFile::copy(settingsPath, path));
    {
        QSettings settings(settingsPath, QSettings::IniFormat);
        for (int g = 0; g < rewritten.size(); ++g) {
            // Clears the old stroke and the zoom factor, which the writer drops too when it
            // replaces the group. Page2 is left alone on both sides.
            settings.remove(rewritten.at(g));
            for (int stroke = 1; stroke <= Strokes; ++stroke) {
                settings.setValue(
                    QStringLiteral("%1/drawItem/%2/points").arg(rewritten.at(g)).arg(stroke),
                    asList(strokePoints(g, stroke)));
            }
        }
        settings.sync();
    }
    IniWriter writer(path);
    // Small enough that many strokes exceed a window alone: stroke 7 of group 0 has 259 points,
    // whose coordinates take 4144 bytes even before escaping.
    writer.setWindowBytes(2000);
    for (int g = 0; g < rewritten.size(); ++g) {
        writer.beginGroup(rewritten.at(g));
        for (int stroke = 1; stroke <= Strokes; ++stroke) {
            writer.setPoints(QStringLiteral("drawItem/%1/points").arg(stroke),
                             strokePoints(g, stroke));
        }
        writer.endGroup();
    }
    QVERIFY(writer.commit());
    // Equal bytes cover the order of the strokes across windows as well as the untouched Page2
    // between the two rewritten groups.
    QVERIFY(readAll(path) == readAll(settingsPath));
}

QTEST_GUILESS_MAIN(TestIniWriter)
#include "tst_iniwriter.moc"
