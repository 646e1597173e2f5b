// The recovery file of a lesson: what the GUI thread spends each time the pen lifts (taking the
// changed pages into a writer of their own) and what the worker spends merging them with the saved
// file and putting the result on the disk, over a small and a heavily used saved file.

#include "benchstrokes.h"
#include "benchtable.h"

#include "annotation/annotationfile.h"
#include "annotation/recoveryfile.h"
#include "annotation/scene.h"
#include "ini/iniwriter.h"

#include <QFileInfo>
#include <QPen>
#include <QTemporaryDir>
#include <QUndoStack>

#include <memory>

namespace {

constexpr int PageCount = 300;
constexpr int StrokesPerPage = 40;
constexpr int Dpi = 96;
// A write that the pen could feel would be one that takes more than a frame or two.
constexpr double TargetNs = 30e6;

void drawStrokes(Scene *scene, int strokes)
{
    QPen pen(Qt::red);
    pen.setWidth(5);
    Bench::drawWaveStrokes(scene, strokes, pen);
}

struct Lesson
{
    std::unique_ptr<QObject> owner = std::make_unique<QObject>();
    QList<Scene *> scenes;
};

// A saved file with drawnPages pages of strokes, then changedPages pages drawn on anew.
std::unique_ptr<Lesson> makeLesson(const QString &saved, int drawnPages, int changedPages)
{
    auto lesson = std::make_unique<Lesson>();
    for (int page = 0; page < PageCount; ++page) {
        auto *scene = new Scene(page, lesson->owner.get());
        if (page < drawnPages) {
            drawStrokes(scene, StrokesPerPage);
        }
        lesson->scenes << scene;
    }
    AnnotationFile::write(saved, lesson->scenes, Dpi, Dpi);
    for (Scene *scene : qAsConst(lesson->scenes)) {
        scene->undoStack->setClean();
    }
    for (int page = 0; page < changedPages; ++page) {
        drawStrokes(lesson->scenes.at(PageCount - 1 - page), 5);
    }
    return lesson;
}

QList<Figure> run()
{
    QList<Figure> figures;
    QTemporaryDir dir;
    struct Case
    {
        const char *name;
        int drawnPages;
        int changedPages;
    };
    const Case cases[] = {{"a page changed over a saved file of 10 drawn pages", 10, 1},
                          {"a page changed over a saved file of 100 drawn pages", 100, 1},
                          {"10 pages changed over a saved file of 100 drawn pages", 100, 10}};
    for (const Case &lessonCase : cases) {
        const QString saved = dir.filePath(QStringLiteral("pdf-%1.ini").arg(lessonCase.drawnPages));
        const auto lesson = makeLesson(saved, lessonCase.drawnPages, lessonCase.changedPages);
        const QList<AnnotationFile::Group> groups = AnnotationFile::pageGroups(lesson->scenes);
        // A writer of the changed pages alone, as the GUI thread makes it at each write.
        std::unique_ptr<IniWriter> changes;
        const auto takeChanges = [&] {
            changes = std::make_unique<IniWriter>(QString());
            AnnotationFile::writeChanges(*changes, groups, Dpi, Dpi);
        };
        const double guiNs = Bench::medianNs(5, takeChanges);
        const QString recovery = RecoveryFile::pathFor(saved);
        const double workerNs = Bench::medianNs(
            5,
            [&] {
                IniWriter merged(saved);
                merged.takeGroups(std::move(*changes));
                RecoveryFile::writeNote(merged, RecoveryFile::baseOf(saved),
                                        {QStringLiteral("Page299")});
                RecoveryFile::store(recovery, merged.contents());
            },
            takeChanges);
        const QString size =
            QStringLiteral(" (%1 MB)").arg(QFileInfo(saved).size() / 1e6, 0, 'f', 1);
        figures << Figure{QStringLiteral("recovery pages taken on the GUI thread: ")
                              + QLatin1String(lessonCase.name) + size,
                          Bench::formatMs(guiNs), Bench::formatMs(TargetNs), guiNs <= TargetNs};
        figures << Figure{QStringLiteral("recovery merged, written and synced on the worker: ")
                              + QLatin1String(lessonCase.name),
                          Bench::formatMs(workerNs), QStringLiteral("(off the GUI thread)"), true};
    }
    return figures;
}

const BenchRegistration registration("recovery", &run);

} // namespace
