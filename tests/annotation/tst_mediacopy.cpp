// A chosen file reaches ./user/ whole or not at all: it is copied under a temporary name on a
// worker while the window goes on, and only a complete copy is renamed into place and linked. A
// full disk says why and places nothing; a cancelled large copy leaves nothing behind.

#include "../filesizelimit.h"
#include "../logcatcher.h"
#include "drawingfixture.h"

#include "annotation/fileitem.h"
#include "annotation/itemtypes.h"
#include "annotation/mediainsertion.h"
#include "annotation/scene.h"
#include "annotation/toolmode.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QUndoStack>
#include <QtTest>

#include <memory>

#include <sys/stat.h>

using namespace DrawingFixture;

namespace {

int linkCount(const Scene &scene)
{
    int count = 0;
    for (QGraphicsItem *item : scene.items()) {
        count += item->type() == ItemType::FileLink ? 1 : 0;
    }
    return count;
}

// Files of a pattern of bytes, so that a copy cut short or shifted shows.
bool writePattern(const QString &path, qint64 size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    QByteArray block(1 << 16, '\0');
    for (int i = 0; i < block.size(); ++i) {
        block[i] = char(i * 7 + i / 251);
    }
    for (qint64 written = 0; written < size; written += block.size()) {
        if (file.write(block.left(int(qMin<qint64>(block.size(), size - written)))) < 0) {
            return false;
        }
    }
    return true;
}

} // namespace

class TestMediaCopy : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void completeCopyIsLinked();
    void fullDiskPlacesNothing_data();
    void fullDiskPlacesNothing();
    void cancelledLargeCopyLeavesNothing();
    void noRegularFileIsRefused_data();
    void noRegularFileIsRefused();

private:
    // What ./user/ holds, hidden files included.
    QStringList userFiles() const;
    // A Video press on a page with the chosen file; returns the links on the page.
    int insertVideo(const QString &chosen);

    std::unique_ptr<QTemporaryDir> bookFolder;
    QTemporaryDir elsewhere;
    QString previousFolder;
    QStringList notices;
    QString logged;
};

void TestMediaCopy::initTestCase()
{
    Q_INIT_RESOURCE(resources);
    QVERIFY(elsewhere.isValid());
    previousFolder = QDir::currentPath();
}

void TestMediaCopy::init()
{
    bookFolder = std::make_unique<QTemporaryDir>();
    QVERIFY(bookFolder->isValid());
    QVERIFY(QDir::setCurrent(bookFolder->path()));
    notices.clear();
    logged.clear();
    MediaInsertion::setFailureNotice(
        [this](QWidget *, const QString &text) { notices.append(text); });
}

void TestMediaCopy::cleanup()
{
    MediaInsertion::setFileChooser({});
    MediaInsertion::setFailureNotice({});
    QDir::setCurrent(previousFolder);
    bookFolder.reset();
}

QStringList TestMediaCopy::userFiles() const
{
    return QDir(QStringLiteral("user")).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

int TestMediaCopy::insertVideo(const QString &chosen)
{
    MediaInsertion::setFileChooser(
        [chosen](const QString &, const QString &, const QString &) { return chosen; });
    OnePageView page;
    page.view.setTool(Tool::Video);
    {
        const LogCatcher log;
        click(*page.scene, QPointF(120, 80));
        logged = LogCatcher::text();
    }
    // The tool goes back to Arrow whatever came of the copy.
    if (page.view.toolMode != Tool::Arrow) {
        return -1;
    }
    return page.scene->undoStack->count() == linkCount(*page.scene) ? linkCount(*page.scene) : -2;
}

void TestMediaCopy::completeCopyIsLinked()
{
    const QString chosen = elsewhere.filePath(QStringLiteral("ders.mp4"));
    QVERIFY(writePattern(chosen, 24 << 20));
    // What a copy cut short by a power cut left behind goes with the next copy.
    QVERIFY(QDir().mkpath(QStringLiteral("user")));
    QVERIFY(writePattern(QStringLiteral("user/.copying-4242-film.mp4"), 1000));

    QCOMPARE(insertVideo(chosen), 1);
    QCOMPARE(userFiles(), QStringList{QStringLiteral("ders.mp4")});
    QFile copy(QStringLiteral("user/ders.mp4"));
    QFile original(chosen);
    QVERIFY(copy.open(QIODevice::ReadOnly) && original.open(QIODevice::ReadOnly));
    QVERIFY(copy.readAll() == original.readAll());
    QVERIFY(notices.isEmpty());
}

void TestMediaCopy::fullDiskPlacesNothing_data()
{
    QTest::addColumn<int>("roomBytes");
    // The disk says it is full whenever the copy meets it, so the note holds whatever the
    // copy's size and however far it got.
    QTest::newRow("full half way") << (2 << 20);
    QTest::newRow("full at the first block") << (64 << 10);
}

void TestMediaCopy::fullDiskPlacesNothing()
{
    QFETCH(int, roomBytes);
    const QString chosen = elsewhere.filePath(QStringLiteral("büyük.mp4"));
    QVERIFY(writePattern(chosen, 6 << 20));
    QVERIFY(QDir().mkpath(QStringLiteral("user")));

    int links = 0;
    {
        const FileSizeLimit full{rlim_t(roomBytes)};
        links = insertVideo(chosen);
    }
    QCOMPARE(links, 0);
    QCOMPARE(userFiles(), QStringList());
    QCOMPARE(notices, QStringList{QStringLiteral("Dosya kopyalanamadı: diskte yeterli yer yok.")});
    QVERIFY(logged.contains(QStringLiteral("Copy into ./user/ failed: büyük.mp4")));
    // The system's own reason, not a lost one.
    QVERIFY2(!logged.contains(QStringLiteral("Unknown error")), qPrintable(logged));
}

void TestMediaCopy::cancelledLargeCopyLeavesNothing()
{
    // Sparse: reading it costs no disk, and the copy is far from done when it is cancelled.
    const QString chosen = elsewhere.filePath(QStringLiteral("film.mp4"));
    {
        QFile file(chosen);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(qint64(8) << 30));
    }
    // The window's own timers keep firing during the copy (this one presses Cancel once the progress
    // has moved), so the window stays alive.
    bool cancelled = false;
    QTimer watcher;
    connect(&watcher, &QTimer::timeout, this, [&] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() != QLatin1String("copyProgress") || !widget->isVisible()) {
                continue;
            }
            auto *bar = widget->findChild<QProgressBar *>();
            auto *cancel = widget->findChild<QPushButton *>();
            if (bar && cancel && bar->value() > 0 && !cancelled) {
                cancelled = true;
                QCOMPARE(cancel->text(), QStringLiteral("İptal"));
                // Finger-sized and whole inside its dialog.
                QVERIFY(cancel->height() >= 64);
                QVERIFY(widget->rect().contains(cancel->geometry()));
                cancel->click();
            }
        }
    });
    watcher.start(20);

    QCOMPARE(insertVideo(chosen), 0);
    QVERIFY(cancelled);
    QCOMPARE(userFiles(), QStringList());
    // Cancelling is the teacher's own choice: nothing to explain.
    QVERIFY(notices.isEmpty());
    QVERIFY2(!logged.contains(QStringLiteral("Copy into")), qPrintable(logged));
}

void TestMediaCopy::noRegularFileIsRefused_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("reason");
    QTest::newRow("FIFO") << QStringLiteral("boru.mp4")
                          << QStringLiteral("sıradan bir dosya değil");
    QTest::newRow("device") << QStringLiteral("/dev/zero")
                            << QStringLiteral("sıradan bir dosya değil");
    QTest::newRow("folder") << QStringLiteral("klasör.mp4") << QStringLiteral("bir klasör");
}

void TestMediaCopy::noRegularFileIsRefused()
{
    QFETCH(QString, chosen);
    QFETCH(QString, reason);
    if (chosen == QLatin1String("boru.mp4")) {
        chosen = elsewhere.filePath(chosen);
        QVERIFY(QFile::exists(chosen)
                || ::mkfifo(QFile::encodeName(chosen).constData(), 0600) == 0);
    } else if (chosen == QStringLiteral("klasör.mp4")) {
        chosen = elsewhere.filePath(chosen);
        QVERIFY(QDir().mkpath(chosen));
    }
    // Refused at once: the window is never left waiting on the copy, so it can be closed.
    QElapsedTimer elapsed;
    elapsed.start();
    QCOMPARE(insertVideo(chosen), 0);
    QVERIFY(elapsed.elapsed() < 5000);
    QCOMPARE(notices.size(), 1);
    QVERIFY2(notices.first().startsWith(QStringLiteral("Dosya kopyalanamadı: ")),
             qPrintable(notices.first()));
    QVERIFY2(notices.first().contains(reason), qPrintable(notices.first()));
    QVERIFY2(logged.contains(QStringLiteral("Copy into ./user/ refused")), qPrintable(logged));
    QCOMPARE(userFiles(), QStringList());
}

QTEST_MAIN(TestMediaCopy)
#include "tst_mediacopy.moc"
