// Files from outside the program: only regular files are opened (a FIFO never blocks, a device is
// never read), what is read whole is bounded, pictures are refused on their header's size, and the
// book's file names stay inside data/.
#include "base/outsidefile.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

// The folder is built once for the whole class, because the rows only read from it.
class TestOutsideFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void refusals_data();
    void refusals();
    void insideData_data();
    void insideData();

private:
    QTemporaryDir dir;
    // Where the process stood before the tests moved it into the book folder.
    QString originalDir;
};

void TestOutsideFile::initTestCase()
{
    QVERIFY(dir.isValid());
    originalDir = QDir::currentPath();
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("book/data")));
    const QString data = dir.filePath(QStringLiteral("book/data/"));
    // Nothing opens the writing end, so a plain open for reading would block and the test would
    // hang instead of failing.
    QVERIFY(::mkfifo(QFile::encodeName(data + QStringLiteral("fifo.png")).constData(), 0600) == 0);
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::yellow);
    QVERIFY(picture.save(data + QStringLiteral("small.png")));
    // 68 bytes that claim 100000 x 100000 pixels: decoded, 40 GB.
    QFile huge(data + QStringLiteral("huge.png"));
    QVERIFY(huge.open(QIODevice::WriteOnly));
    huge.write(QByteArray::fromHex("89504e470d0a1a0a0000000d49484452000186a0000186a00806000000a8520bc80000000b49444154789c6360800100000a00017f80745e0000000049454e44ae426082"));
    huge.close();
    QFile big(data + QStringLiteral("big.png"));
    QVERIFY(big.open(QIODevice::WriteOnly));
    // 3 MB of one letter, past the 2 MB that refusals() allows. It is no picture either, so the
    // expected reason shows that the size was judged, not the content.
    big.write(QByteArray(3 * 1024 * 1024, 'x'));
    big.close();
    // A name inside data/ whose target lies outside it: the link has to be followed to tell.
    QVERIFY(QFile::link(QStringLiteral("/etc/hostname"), data + QStringLiteral("link.png")));
    // The rows use relative paths and insideData() answers with ./data/, so the book folder has to
    // be the working directory.
    QVERIFY(QDir::setCurrent(dir.filePath(QStringLiteral("book"))));
}

void TestOutsideFile::cleanupTestCase()
{
    // Leaves the temporary folder before dir is destroyed and removes it.
    QDir::setCurrent(originalDir);
}

void TestOutsideFile::refusals_data()
{
    QTest::addColumn<QString>("path");
    // A part of the reason, or empty for a file that is read.
    QTest::addColumn<QString>("reason");

    QTest::newRow("picture") << QStringLiteral("data/small.png") << QString();
    QTest::newRow("FIFO") << QStringLiteral("data/fifo.png")
                          << QStringLiteral("sıradan bir dosya değil");
    QTest::newRow("device") << QStringLiteral("/dev/zero")
                            << QStringLiteral("sıradan bir dosya değil");
    QTest::newRow("folder") << QStringLiteral("data") << QStringLiteral("bir klasör");
    QTest::newRow("missing") << QStringLiteral("data/none.png") << QStringLiteral("dosyası yok");
    QTest::newRow("huge picture header") << QStringLiteral("data/huge.png")
                                         << QStringLiteral("100000 × 100000 piksel");
    QTest::newRow("file past the size limit")
        << QStringLiteral("data/big.png") << QStringLiteral("çok büyük (en çok 2 MB)");
}

void TestOutsideFile::refusals()
{
    QFETCH(QString, path);
    QFETCH(QString, reason);
    // The regular-file checks refuse what is no regular file, and never block on a FIFO.
    const bool regular = !path.startsWith(QLatin1String("/dev")) && path != QLatin1String("data")
                         && !path.contains(QLatin1String("fifo"))
                         && !path.contains(QLatin1String("none"));
    // The huge and the big picture count as regular here: both checks let them through, and their
    // refusal has to come from readImage().
    QCOMPARE(OutsideFile::refusal(path).isEmpty(), regular);
    QCOMPARE(OutsideFile::openRefusal(path).isEmpty(), regular);
    QString why;
    const QImage image =
        OutsideFile::readImage(path, 2 * 1024 * 1024, QSize(8192, 8192), &why, QSize());
    QCOMPARE(image.isNull(), !reason.isEmpty());
    // An empty reason is contained in any string, so for the good picture the comparison of
    // isNull() alone decides.
    QVERIFY2(why.contains(reason), qPrintable(why));
}

void TestOutsideFile::insideData_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("inside");

    QTest::newRow("plain name") << QStringLiteral("small.png") << true;
    // What counts is where the name leads, not whether a file is there.
    QTest::newRow("missing file") << QStringLiteral("none.pdf") << true;
    QTest::newRow("Turkish name") << QStringLiteral("Sınıf-5.pdf") << true;
    QTest::newRow("up and out") << QStringLiteral("../../../../etc/passwd") << false;
    // Leaves data/ and returns to it: ./data/../data/small.png.
    QTest::newRow("up and back in") << QStringLiteral("../data/small.png") << true;
    QTest::newRow("link to outside") << QStringLiteral("link.png") << false;
    // The name is put after "./data/": a leading slash stays inside.
    QTest::newRow("absolute path") << QStringLiteral("/dev/zero") << true;
    QTest::newRow("the folder itself") << QStringLiteral(".") << false;
}

void TestOutsideFile::insideData()
{
    QFETCH(QString, name);
    QFETCH(bool, inside);
    QString reason;
    const QString path = OutsideFile::insideData(name, &reason);
    QCOMPARE(!path.isEmpty(), inside);
    // Exactly one of the two is filled: a path without a reason, or a reason without a path.
    QCOMPARE(reason.isEmpty(), inside);
    if (inside) {
        // The name comes back as typed, not shortened: ../data/small.png gives
        // ./data/../data/small.png.
        QCOMPARE(path, QStringLiteral("./data/") + name);
    }
}

// Saving and reading a QImage needs no GUI application.
QTEST_GUILESS_MAIN(TestOutsideFile)
#include "tst_outsidefile.moc"
