// boardbook-test: sanitized
// The log file beside the console: every message reaches both, the file stays below its bound by
// dropping its older half, a run of hexadecimal digits as long as a document password never
// reaches it, and a file that cannot be written leaves the console working.

#include "../logcatcher.h"

#include "base/log.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestLog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void fileAndConsole();
    void boundedByDroppingTheOlderHalf();
    void secretsBlanked_data();
    void secretsBlanked();
    void unwritableFileKeepsTheConsole();

private:
    QTemporaryDir dir;
    QString path;
    // Stands for the console, the handler the log finds installed.
    std::unique_ptr<LogCatcher> console;
};

void TestLog::init()
{
    QVERIFY(dir.isValid());
    path = dir.filePath(QStringLiteral("user/boardbook.log"));
    QFile::remove(path);
    console = std::make_unique<LogCatcher>();
    Log::install(path);
}

void TestLog::cleanup()
{
    Log::uninstall();
    console.reset();
}

void TestLog::fileAndConsole()
{
    qDebug() << "Document load error";
    qWarning("Saving the drawings to ./user/pdf.ini failed");
    QCOMPARE(LogCatcher::lines(),
             (QStringList{QStringLiteral("Document load error"),
                          QStringLiteral("Saving the drawings to ./user/pdf.ini failed")}));
    const QList<QByteArray> lines = readAll(path).split('\n');
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines.at(0).endsWith(" debug: Document load error"));
    QVERIFY(lines.at(1).endsWith(" warning: Saving the drawings to ./user/pdf.ini failed"));
    QVERIFY(lines.at(2).isEmpty());
}

void TestLog::boundedByDroppingTheOlderHalf()
{
    const QString filler(200, QLatin1Char('x'));
    int written = 0;
    // Well past the bound: the file is cut back more than once.
    while (written * 230 < 3 * Log::MaxSize) {
        qDebug().noquote() << QStringLiteral("line %1 ").arg(written++) + filler;
    }
    const QByteArray bytes = readAll(path);
    QVERIFY(bytes.size() <= Log::MaxSize);
    QVERIFY(bytes.size() >= Log::MaxSize / 2 - 1000);
    // Whole lines only, the newest last.
    QVERIFY(bytes.startsWith("20"));
    QVERIFY(bytes.endsWith(QStringLiteral("line %1 ").arg(written - 1).toUtf8() + filler.toUtf8()
                           + "\n"));
}

void TestLog::secretsBlanked_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("written");
    const QString key = QStringLiteral("0123456789ABCDEF").repeated(4);
    QTest::newRow("a password") << QStringLiteral("key ") + key << QStringLiteral("key [...]");
    QTest::newRow("a password in lower case")
        << key.toLower() + QStringLiteral(" left") << QStringLiteral("[...] left");
    QTest::newRow("a colour and a page number stay")
        << QStringLiteral("#ff0000 on Page12") << QStringLiteral("#ff0000 on Page12");
}

void TestLog::secretsBlanked()
{
    QFETCH(QString, text);
    QFETCH(QString, written);
    qDebug().noquote() << text;
    const QByteArray line = readAll(path).trimmed();
    QVERIFY(line.endsWith(" debug: " + written.toUtf8()));
}

void TestLog::unwritableFileKeepsTheConsole()
{
    Log::uninstall();
    // A folder where the file should be: it cannot be opened for writing.
    QVERIFY(QDir().mkpath(path));
    Log::install(path);
    qDebug() << "still on the console";
    QCOMPARE(LogCatcher::lines(), QStringList{QStringLiteral("still on the console")});
    QVERIFY(QDir().rmdir(path));
}

QTEST_GUILESS_MAIN(TestLog)
#include "tst_log.moc"
