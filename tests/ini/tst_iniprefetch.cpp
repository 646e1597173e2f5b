// boardbook-test: sanitized
// Files read ahead on a worker: taken with the content they had, read again when they changed
// since or were never read ahead.

#include "ini/iniprefetch.h"
#include "ini/inireader.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestIniPrefetch : public QObject
{
    Q_OBJECT

private slots:
    void takesWhatIsOnDisk_data();
    void takesWhatIsOnDisk();
};

namespace {

bool write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

void TestIniPrefetch::takesWhatIsOnDisk_data()
{
    QTest::addColumn<bool>("readAhead");
    QTest::addColumn<bool>("changedSince");
    QTest::newRow("read ahead") << true << false;
    QTest::newRow("changed after it was read ahead") << true << true;
    QTest::newRow("never read ahead") << false << false;
}

void TestIniPrefetch::takesWhatIsOnDisk()
{
    QFETCH(bool, readAhead);
    QFETCH(bool, changedSince);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pdf.ini"));
    QVERIFY(write(path, "[Page0]\nzoomFactor=1.5\n"));
    if (readAhead) {
        IniPrefetch::start({path});
    }
    if (changedSince) {
        // Another size, so the change shows even within the file system's time resolution.
        QVERIFY(write(path, "[Page0]\nzoomFactor=2.25\n[Page1]\nzoomFactor=1\n"));
    }
    IniReader file = IniPrefetch::take(path);
    file.beginGroup(QStringLiteral("Page0"));
    QCOMPARE(file.value(QStringLiteral("zoomFactor")).toDouble(), changedSince ? 2.25 : 1.5);
    file.endGroup();
    // Taken once: the next take reads the file again.
    QVERIFY(write(path, "[Page0]\nzoomFactor=3.5\n"));
    IniReader again = IniPrefetch::take(path);
    again.beginGroup(QStringLiteral("Page0"));
    QCOMPARE(again.value(QStringLiteral("zoomFactor")).toDouble(), 3.5);
}

QTEST_GUILESS_MAIN(TestIniPrefetch)
#include "tst_iniprefetch.moc"
