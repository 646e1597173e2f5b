// Annotation files of a heavily used book: 300 pages, 100 of them drawn on (40 strokes of 300
// points, 10 shapes, 2 curtains and 2 media links each). Measures writing every changed page,
// reading the file at start and the file's size, each beside the time that QSettings alone takes
// for the same values.

#include "benchstrokes.h"
#include "benchtable.h"

#include "annotation/addcommand.h"
#include "annotation/annotationfile.h"
#include "annotation/curtainitem.h"
#include "annotation/fileitem.h"
#include "annotation/itemtypes.h"
#include "annotation/scene.h"
#include "ini/iniwriter.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsPolygonItem>
#include <QGraphicsRectItem>
#include <QPen>
#include <QSettings>
#include <QTemporaryDir>
#include <QUndoStack>

#include <memory>
#include <vector>

namespace {

constexpr int PageCount = 300;
constexpr int DrawnPageStep = 3;
constexpr int StrokesPerPage = 40;
constexpr int Dpi = 96;
constexpr double TargetNs = 0.5e9;

void add(Scene *scene, QGraphicsItem *item)
{
    item->setZValue(ItemZValue);
    scene->undoStack->push(new AddCommand(item, scene));
}

// One drawn page: strokes wander over the page as a hand would, the shapes and links lie apart.
void drawPage(Scene *scene, int page)
{
    QPen pen(QColor::fromHsv((page * 37) % 360, 200, 200));
    pen.setWidth(5);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    Bench::drawWaveStrokes(scene, StrokesPerPage, pen);
    for (int k = 0; k < 10; ++k) {
        const QRectF box(50.5 + k * 60.0, 900.0 + k * 3.5, 45.25, 30.75);
        QGraphicsItem *shape = nullptr;
        switch (k % 4) {
        case 0:
            shape = new QGraphicsLineItem(QLineF(box.topLeft(), box.bottomRight()));
            static_cast<QGraphicsLineItem *>(shape)->setPen(pen);
            break;
        case 1:
            shape = new QGraphicsRectItem(box);
            static_cast<QGraphicsRectItem *>(shape)->setPen(pen);
            break;
        case 2:
            shape = new QGraphicsEllipseItem(box);
            static_cast<QGraphicsEllipseItem *>(shape)->setPen(pen);
            break;
        default:
            shape = new QGraphicsPolygonItem(QPolygonF(
                {box.bottomLeft(), QPointF(box.center().x(), box.top()), box.bottomRight()}));
            static_cast<QGraphicsPolygonItem *>(shape)->setPen(pen);
            break;
        }
        add(scene, shape);
    }
    add(scene, new CurtainItem(QRectF(100.5, 200.25, 300.0, 150.0)));
    add(scene, new CurtainItem(QRectF(420.5, 600.25, 250.0, 90.0)));
    add(scene, new FileItem(Media::Image,
                            QUrl::fromLocalFile(QStringLiteral("/books/lesson/user/map.png"))));
    add(scene, new FileItem(Media::Url, QUrl(QStringLiteral("https://example.org/lesson/12"))));
}

struct Book
{
    std::unique_ptr<QObject> owner = std::make_unique<QObject>();
    QList<Scene *> scenes;
};

std::unique_ptr<Book> makeBook(bool drawn)
{
    auto book = std::make_unique<Book>();
    for (int page = 0; page < PageCount; ++page) {
        auto *scene = new Scene(page, book->owner.get());
        scene->zoomFactor = 1.25;
        if (drawn && page % DrawnPageStep == 0) {
            drawPage(scene, page);
        }
        book->scenes << scene;
    }
    return book;
}

// Median of runs timings of measured(); prepare() runs before each, untimed.
double medianOf(int runs, const std::function<void()> &prepare,
                const std::function<void()> &measured)
{
    return Bench::medianNs(runs, measured, prepare);
}

Figure timeFigure(const QString &name, double ns, bool hasTarget)
{
    Figure figure{name, Bench::formatMs(ns),
                  hasTarget ? QStringLiteral("<= 500 ms") : QStringLiteral("-"),
                  !hasTarget || ns <= TargetNs};
    return figure;
}

// Writing the changed pages as a save does (the writer of the file, the pages' groups, the
// commit), without the time the disk takes to sync the file, which depends on the disk rather than
// on the program and is stated beside it.
// prepare() runs before each write, untimed.
Figure writeFigure(const QString &name, const QString &path, const QList<Scene *> &scenes,
                   const std::function<void()> &prepare)
{
    constexpr int Runs = 5;
    std::vector<double> writes, syncs;
    bool ok = true;
    for (int i = 0; i < Runs; ++i) {
        prepare();
        QElapsedTimer timer;
        timer.start();
        IniWriter writer(path);
        AnnotationFile::writeChanges(writer, AnnotationFile::pageGroups(scenes), Dpi, Dpi);
        ok = writer.commit() && ok;
        const double all = double(timer.nsecsElapsed());
        writes.push_back(all - double(writer.syncNanoseconds()));
        syncs.push_back(double(writer.syncNanoseconds()));
    }
    Figure figure =
        timeFigure(name + QStringLiteral(", without the fsync"), Bench::median(writes), true);
    figure.value += QStringLiteral(" (fsync %1)").arg(Bench::formatMs(Bench::median(syncs)));
    figure.ok = figure.ok && ok;
    return figure;
}

// Every key of the file with its value as the annotation reader would take it, for QSettings alone.
struct Entry
{
    QString key;
    QVariant value;
};

QList<Figure> run()
{
    QList<Figure> figures;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pdf.ini"));
    const std::unique_ptr<Book> drawn = makeBook(true);
    constexpr int Runs = 3;

    figures << writeFigure(QStringLiteral("annotations: write 100 changed pages, new file"), path,
                           drawn->scenes, [&] { QFile::remove(path); });
    // The usual close after the second lesson: the start read the file, and every page's group is
    // already in it.
    std::unique_ptr<Book> started;
    figures << writeFigure(
        QStringLiteral("annotations: write 100 changed pages over the saved file"), path,
        drawn->scenes, [&] {
            started = makeBook(false);
            AnnotationFile::read(path, started->scenes, Dpi, Dpi);
        });
    started.reset();

    const qint64 size = QFileInfo(path).size();
    figures << Figure{QStringLiteral("annotations: file size"),
                      QStringLiteral("%1 MB").arg(size / 1e6, 0, 'f', 2), QStringLiteral("-"),
                      true};

    // The same keys and values straight into QSettings, to see how much of the writing is ours.
    QList<Entry> entries;
    {
        QSettings settings(path, QSettings::IniFormat);
        const QStringList keys = settings.allKeys();
        for (const QString &key : keys) {
            entries.append({key, settings.value(key)});
        }
    }
    const double settingsWrite = medianOf(
        Runs, [&] { QFile::remove(path); },
        [&] {
            QSettings settings(path, QSettings::IniFormat);
            for (const Entry &entry : qAsConst(entries)) {
                settings.setValue(entry.key, entry.value);
            }
            settings.sync();
        });
    figures << timeFigure(QStringLiteral("  QSettings alone: set the same values, new file"),
                          settingsWrite, false);
    const double settingsWriteOver = medianOf(
        Runs, [] {},
        [&] {
            QSettings settings(path, QSettings::IniFormat);
            for (const Entry &entry : qAsConst(entries)) {
                settings.setValue(entry.key, entry.value);
            }
            settings.sync();
        });
    figures << timeFigure(
        QStringLiteral("  QSettings alone: set the same values over the saved file"),
        settingsWriteOver, false);

    std::unique_ptr<Book> empty;
    const double read = medianOf(
        Runs, [&] { empty = makeBook(false); },
        [&] { AnnotationFile::read(path, empty->scenes, Dpi, Dpi); });
    int itemCount = 0;
    for (const Scene *scene : qAsConst(empty->scenes)) {
        itemCount += scene->items().size();
    }
    empty.reset();
    figures << timeFigure(
        QStringLiteral("annotations: read the file into 300 pages (%1 items)").arg(itemCount), read,
        true);

    const double settingsRead = medianOf(
        Runs, [] {},
        [&] {
            QSettings settings(path, QSettings::IniFormat);
            const QStringList keys = settings.allKeys();
            int valid = 0;
            for (const QString &key : keys) {
                valid += settings.value(key).isValid() ? 1 : 0;
            }
            Q_UNUSED(valid)
        });
    figures << timeFigure(QStringLiteral("  QSettings alone: parse the file, read every value"),
                          settingsRead, false);
    return figures;
}

const BenchRegistration registration("annotations", &run);

} // namespace
