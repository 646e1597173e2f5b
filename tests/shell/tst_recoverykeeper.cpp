// boardbook-test: sanitized
// The recovery files: within a second of the pen lifting (and during a long drag) the file beside
// the annotation file holds what a save would write with a note of its base; at the next start Yes
// brings the drawings back as one undo step per page, No and a changed saved file keep the file
// aside under a dated name; a save or Discard removes it.

#include "../annotation/drawingfixture.h"
#include "../display/plainview.h"
#include "../filesizelimit.h"
#include "../logcatcher.h"

#include "annotation/recoveryfile.h"
#include "annotation/toolmode.h"
#include "ini/inireader.h"
#include "shell/recoverykeeper.h"
#include "tools/notelabel.h"

#include <QDir>
#include <QFile>
#include <QGraphicsPathItem>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

#include <memory>

using namespace DrawingFixture;

namespace {

const QString Saved = QStringLiteral("user/pdf.ini");
const QString Recovery = QStringLiteral("user/pdf.ini.recovery");

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The recovery file's bytes without its note: what the save would have written.
QByteArray withoutNote(const QByteArray &bytes)
{
    const int start = bytes.indexOf("[Recovery]");
    if (start < 0) {
        return bytes;
    }
    const int next = bytes.indexOf("\n[", start);
    QByteArray rest = bytes.left(start);
    if (next >= 0) {
        rest += bytes.mid(next + 1);
    }
    // The blank line that stood between the groups.
    while (rest.endsWith("\n\n")) {
        rest.chop(1);
    }
    return rest;
}

void stroke(Scene *scene, qreal y)
{
    scene->setToolMode(Tool::Draw);
    drag(*scene, points({{10, y}, {60, y + 5}, {120, y}}));
}

int strokes(const Scene *scene)
{
    int count = 0;
    for (QGraphicsItem *item : scene->items()) {
        count += item->type() == QGraphicsPathItem::Type ? 1 : 0;
    }
    return count;
}

QStringList filesKeptAside()
{
    return QDir(QStringLiteral("user")).entryList({QStringLiteral("pdf.ini.recovery-*")});
}

} // namespace

class TestRecoveryKeeper : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void recoveryFileIsWhatASaveWrites();
    void writtenDuringALongDrag();
    void yesBringsBackOnePageAStep();
    void pagesWithoutAPageAreKeptAside();
    void keptAside_data();
    void keptAside();
    void discardAndCleanHistoryRemoveTheFile();
    void fullDiskIsLoggedOnce();

private:
    // A lesson left unsaved: page 0 holds a saved stroke and a new one, page 2 a new one; the
    // recovery file is on the disk and the program is gone.
    void leaveUnsavedLesson();
    std::unique_ptr<RecoveryKeeper> keeperFor(PlainView &view);

    std::unique_ptr<QTemporaryDir> folder;
    QString previousFolder;
    std::unique_ptr<LogCatcher> log;
};

void TestRecoveryKeeper::init()
{
    previousFolder = QDir::currentPath();
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
    QVERIFY(QDir::setCurrent(folder->path()));
    QVERIFY(QDir().mkpath(QStringLiteral("user")));
    log = std::make_unique<LogCatcher>();
}

void TestRecoveryKeeper::cleanup()
{
    log.reset();
    RecoveryKeeper::setQuestion({});
    QDir::setCurrent(previousFolder);
    folder.reset();
}

std::unique_ptr<RecoveryKeeper> TestRecoveryKeeper::keeperFor(PlainView &view)
{
    return std::make_unique<RecoveryKeeper>(QList<RecoveryKeeper::Entry>{{&view, Saved}}, nullptr);
}

void TestRecoveryKeeper::leaveUnsavedLesson()
{
    PlainView view(3);
    stroke(view.scenes.at(0), 20);
    QVERIFY(view.writeAnnotations(Saved));
    view.scenes.at(0)->undoStack->setClean();
    stroke(view.scenes.at(0), 200);
    stroke(view.scenes.at(2), 300);
    auto keeper = keeperFor(view);
    keeper->offerRestore(nullptr);
    keeper->writeNow();
    QVERIFY(QFile::exists(Recovery));
}

void TestRecoveryKeeper::recoveryFileIsWhatASaveWrites()
{
    PlainView view(3);
    stroke(view.scenes.at(1), 40);
    QVERIFY(view.writeAnnotations(Saved));
    view.scenes.at(1)->undoStack->setClean();
    auto keeper = keeperFor(view);
    keeper->offerRestore(nullptr);

    stroke(view.scenes.at(0), 80);
    // Within a second of the pen lifting, on the worker.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(Recovery), 1500);

    const QByteArray recovered = readAll(Recovery);
    QVERIFY(QFile::copy(Saved, QStringLiteral("user/copy.ini")));
    QVERIFY(view.writeAnnotations(QStringLiteral("user/copy.ini")));
    QCOMPARE(withoutNote(recovered), readAll(QStringLiteral("user/copy.ini")));

    IniReader reader(Recovery);
    RecoveryFile::Base base;
    QStringList pages;
    QVERIFY(RecoveryFile::readNote(reader, &base, &pages));
    QVERIFY(base == RecoveryFile::baseOf(Saved));
    QVERIFY(base.exists && base.size > 0);
    QCOMPARE(pages, QStringList{QStringLiteral("Page0")});
    QVERIFY(QDir(QStringLiteral("user")).entryList(QDir::Files | QDir::Hidden).size() == 3);
}

void TestRecoveryKeeper::writtenDuringALongDrag()
{
    PlainView view(1);
    Scene *scene = view.scenes.at(0);
    auto keeper = keeperFor(view);
    keeper->offerRestore(nullptr);
    scene->setToolMode(Tool::Draw);
    sendMouse(*scene, QEvent::GraphicsSceneMousePress, {10, 10}, Qt::LeftButton, Qt::LeftButton);
    // The pen keeps moving for five seconds without lifting.
    QElapsedTimer drag;
    drag.start();
    qreal x = 10;
    while (drag.elapsed() < 5000 && !QFile::exists(Recovery)) {
        x += 1;
        sendMouse(*scene, QEvent::GraphicsSceneMouseMove, {x, 10 + x / 10}, Qt::NoButton,
                  Qt::LeftButton);
        QTest::qWait(20);
    }
    QVERIFY2(QFile::exists(Recovery), "no recovery file within 5 s of a drag");
    QVERIFY(scene->pressed);
    sendMouse(*scene, QEvent::GraphicsSceneMouseRelease, {x, 10}, Qt::LeftButton, Qt::NoButton);

    PlainView later(1);
    later.readAnnotations(Recovery);
    QCOMPARE(strokes(later.scenes.at(0)), 1);
}

void TestRecoveryKeeper::yesBringsBackOnePageAStep()
{
    leaveUnsavedLesson();

    PlainView view(3);
    view.readAnnotations(Saved);
    QCOMPARE(strokes(view.scenes.at(0)), 1);
    int asked = 0;
    RecoveryKeeper::setQuestion([&asked](QWidget *) {
        ++asked;
        return true;
    });
    auto keeper = keeperFor(view);
    keeper->offerRestore(nullptr);

    QCOMPARE(asked, 1);
    QCOMPARE(strokes(view.scenes.at(0)), 2);
    QCOMPARE(strokes(view.scenes.at(1)), 0);
    QCOMPARE(strokes(view.scenes.at(2)), 1);
    QVERIFY(view.hasUnsavedChanges());
    QCOMPARE(view.scenes.at(0)->undoStack->count(), 1);
    QCOMPARE(view.scenes.at(1)->undoStack->count(), 0);
    QCOMPARE(view.scenes.at(2)->undoStack->count(), 1);
    // One undo gives the page as saved, one redo the lesson again.
    view.scenes.at(0)->undo();
    QCOMPARE(strokes(view.scenes.at(0)), 1);
    QVERIFY(!view.scenes.at(0)->hasUnsavedChanges());
    view.scenes.at(0)->redo();
    QCOMPARE(strokes(view.scenes.at(0)), 2);
    // The file stays until a save, so a crash right now still finds it.
    QVERIFY(QFile::exists(Recovery));
    QVERIFY(filesKeptAside().isEmpty());
}

void TestRecoveryKeeper::pagesWithoutAPageAreKeptAside()
{
    leaveUnsavedLesson();
    const QByteArray recovery = readAll(Recovery);

    // The book has two pages now: the drawing of the third has nowhere to go.
    PlainView view(2);
    view.readAnnotations(Saved);
    RecoveryKeeper::setQuestion([](QWidget *) { return true; });
    auto keeper = keeperFor(view);
    keeper->offerRestore(nullptr);

    QCOMPARE(strokes(view.scenes.at(0)), 2);
    const QStringList kept = filesKeptAside();
    QCOMPARE(kept.size(), 1);
    QCOMPARE(readAll(QStringLiteral("user/") + kept.first()), recovery);
    QVERIFY(LogCatcher::text().contains(QStringLiteral("not in the book now")));
}

void TestRecoveryKeeper::keptAside_data()
{
    QTest::addColumn<bool>("baseChanged");
    QTest::addColumn<QString>("logged");
    QTest::newRow("teacher answers No") << false << QStringLiteral("was not brought back");
    QTest::newRow("saved file changed since")
        << true << QStringLiteral("was made from another version of the saved file");
}

void TestRecoveryKeeper::keptAside()
{
    QFETCH(bool, baseChanged);
    QFETCH(QString, logged);
    leaveUnsavedLesson();
    const QByteArray recovery = readAll(Recovery);
    if (baseChanged) {
        QFile saved(Saved);
        QVERIFY(saved.open(QIODevice::Append));
        saved.write("\n");
    }
    const QByteArray savedBytes = readAll(Saved);

    PlainView view(3);
    view.readAnnotations(Saved);
    int asked = 0;
    RecoveryKeeper::setQuestion([&asked](QWidget *) {
        ++asked;
        return false;
    });
    auto keeper = keeperFor(view);
    keeper->offerRestore(nullptr);

    QCOMPARE(asked, baseChanged ? 0 : 1);
    QVERIFY(!view.hasUnsavedChanges());
    QCOMPARE(strokes(view.scenes.at(0)), 1);
    QVERIFY(!QFile::exists(Recovery));
    const QStringList kept = filesKeptAside();
    QCOMPARE(kept.size(), 1);
    QVERIFY(kept.first().contains(
        QRegularExpression(QStringLiteral("^pdf\\.ini\\.recovery-\\d{8}-\\d{6}$"))));
    QCOMPARE(readAll(QStringLiteral("user/") + kept.first()), recovery);
    QCOMPARE(readAll(Saved), savedBytes);
    QVERIFY(LogCatcher::text().contains(logged));
}

void TestRecoveryKeeper::discardAndCleanHistoryRemoveTheFile()
{
    // Closed before the start question: an earlier lesson's file is kept for the next start.
    {
        QFile earlier(Recovery);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
    }
    PlainView early(1);
    keeperFor(early)->discard();
    QVERIFY(QFile::exists(Recovery));
    QVERIFY(QFile::remove(Recovery));

    PlainView view(1);
    auto keeper = keeperFor(view);
    keeper->offerRestore(nullptr);
    stroke(view.scenes.at(0), 50);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(Recovery), 1500);
    // Undone back to the saved state: nothing left to recover.
    view.scenes.at(0)->undo();
    QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(Recovery), 1500);

    view.scenes.at(0)->redo();
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(Recovery), 1500);
    keeper->discard();
    QVERIFY(!QFile::exists(Recovery));
    // Nothing writes it again afterwards.
    QTest::qWait(RecoveryKeeper::PollMilliseconds * 2);
    QVERIFY(!QFile::exists(Recovery));
}

void TestRecoveryKeeper::fullDiskIsLoggedOnce()
{
    PlainView view(1);
    auto keeper = keeperFor(view);
    QWidget window;
    keeper->offerRestore(&window);
    const auto failures = [] {
        return LogCatcher::text().count(QStringLiteral("could not be written"));
    };
    const auto note = [&window] {
        const NoteLabel *label = window.findChild<NoteLabel *>();
        return label ? label->text() : QString();
    };
    {
        const FileSizeLimit full(64);
        stroke(view.scenes.at(0), 50);
        QTRY_COMPARE_WITH_TIMEOUT(failures(), 1, 1500);
        // One failed write may be a moment's trouble: no note yet.
        QCoreApplication::processEvents();
        QCOMPARE(note(), QString());
        stroke(view.scenes.at(0), 90);
        keeper->writeNow();
        // Said once, not at every write while the disk stays full; the pen was never held up.
        QCOMPARE(failures(), 1);
        QVERIFY(!QFile::exists(Recovery));
        // The second failure in a row tells the teacher that the lesson is not being kept.
        QTRY_COMPARE(note(), QStringLiteral("Kurtarma dosyası yazılamıyor: diskte yer kalmadı."));
    }
    // Once there is room again the lesson is on the disk.
    keeper->start();
    stroke(view.scenes.at(0), 130);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(Recovery), 1500);
    PlainView later(1);
    later.readAnnotations(Recovery);
    QCOMPARE(strokes(later.scenes.at(0)), 3);
}

QTEST_MAIN(TestRecoveryKeeper)
#include "tst_recoverykeeper.moc"
