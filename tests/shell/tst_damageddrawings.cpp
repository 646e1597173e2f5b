// boardbook-test: sanitized
// Drawings that could not be read from an annotation file: the view keeps what the read found
// damaged until a save has written it clean, and the main window tells the teacher once, at the
// start that kept the file's copy.
#include "../display/plainview.h"

#include "annotation/addcommand.h"
#include "annotation/itemtypes.h"
#include "annotation/scene.h"
#include "display/pdfview.h"
#include "shell/mainwindow.h"
#include "tools/notelabel.h"

#include <QDir>
#include <QFile>
#include <QGraphicsRectItem>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

namespace {

const QString Note =
    QStringLiteral("Bazı çizimler okunamadı; eski dosya user/ klasöründe saklandı.");

// Two pages of one rectangle each, the second page's group line copied over the first one's name:
// the settings class would merge the two, the reader takes the first as the page's.
const QByteArray RepeatedGroup = "[Page0]\n"
                                 "rectItem\\1\\rect=@Rect(1 2 3 4)\n"
                                 "rectItem\\size=1\n"
                                 "\n"
                                 "[Page0]\n"
                                 "rectItem\\1\\rect=@Rect(5 6 7 8)\n"
                                 "rectItem\\size=1\n";

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QStringList copiesIn(const QString &folder,
                     const QString &pattern = QStringLiteral("pdf.ini.damaged-*"))
{
    return QDir(folder).entryList({pattern}, QDir::Files);
}

QStringList notesOver(QWidget *widget)
{
    QStringList texts;
    for (const NoteLabel *note : widget->findChildren<NoteLabel *>()) {
        texts << note->text();
    }
    return texts;
}

} // namespace

class TestDamagedDrawings : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void savedCleanAndToldOnce();
    void noteAtStart();

private:
    QScopedPointer<QTemporaryDir> dir;
    QString previousDir;
};

void TestDamagedDrawings::init()
{
    // A book folder without data/: no document, so the book view builds no pages of its own.
    dir.reset(new QTemporaryDir);
    QVERIFY(dir->isValid());
    previousDir = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir->path()));
    QVERIFY(QDir().mkpath(QStringLiteral("user")));
}

void TestDamagedDrawings::cleanup()
{
    QDir::setCurrent(previousDir);
    dir.reset();
}

// The damaged page is rewritten by the next save even when the teacher changed another page only,
// so the next start finds nothing to tell.
void TestDamagedDrawings::savedCleanAndToldOnce()
{
    const QString path = QStringLiteral("user/pdf.ini");
    QVERIFY(writeFile(path, RepeatedGroup));
    {
        PlainView view(2);
        view.readAnnotations(path);
        QVERIFY(view.keptDamagedCopy);
        QCOMPARE(view.damagedGroups, QStringList({QStringLiteral("Page0")}));
        QCOMPARE(view.scenes.at(0)->items().size(), 1);
        auto *rect = new QGraphicsRectItem(10, 10, 40, 30);
        rect->setZValue(ItemZValue);
        view.scenes.at(1)->undoStack->push(new AddCommand(rect, view.scenes.at(1)));
        QVERIFY(view.writeAnnotations(path));
        QVERIFY(view.damagedGroups.isEmpty());
    }
    const QStringList copies = copiesIn(QStringLiteral("user"));
    QCOMPARE(copies.size(), 1);
    QFile copy(QStringLiteral("user/") + copies.first());
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), RepeatedGroup);

    PlainView again(2);
    again.readAnnotations(path);
    QVERIFY(!again.keptDamagedCopy);
    QVERIFY(again.damagedGroups.isEmpty());
    QCOMPARE(again.scenes.at(0)->items().size(), 1);
    QCOMPARE(again.scenes.at(1)->items().size(), 1);
}

// The start that keeps the copy shows the note over the book; a start that finds the same bytes,
// their copy already kept, shows none. Without a book the board still reads its file.
void TestDamagedDrawings::noteAtStart()
{
    QVERIFY(writeFile(QStringLiteral("user/scribble.ini"), RepeatedGroup));
    const QString copies = QStringLiteral("scribble.ini.damaged-*");
    {
        MainWindow window;
        window.show();
        QTRY_COMPARE(notesOver(window.pdfView), QStringList({Note}));
        QCOMPARE(copiesIn(QStringLiteral("user"), copies).size(), 1);
        QVERIFY(window.close());
    }
    MainWindow window;
    window.show();
    // Past the start's dialogs, which come 200 ms after the window is made.
    QTest::qWait(400);
    QCOMPARE(notesOver(window.pdfView), QStringList());
    QCOMPARE(copiesIn(QStringLiteral("user"), copies).size(), 1);
    QVERIFY(window.close());
}

QTEST_MAIN(TestDamagedDrawings)
#include "tst_damageddrawings.moc"
