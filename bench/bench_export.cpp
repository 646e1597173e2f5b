// The lesson export: a 36-page book with drawings on every page written as a PDF at 150 dpi, the
// time per page against a bare render of the same pages at the same resolution, the whole export's
// time, the page pictures held at once and the memory the export adds at its peak.

#include "benchstrokes.h"
#include "benchtable.h"

#include "annotation/annotationfile.h"
#include "annotation/scene.h"
#include "base/booksettings.h"
#include "display/pdfdocument.h"
#include "display/pdfpage.h"
#include "export/lessonpdfwriter.h"
#include "export/savedlesson.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPen>
#include <QTemporaryDir>

#include <memory>

#include <sched.h>

namespace {

constexpr int PageCount = 36;
constexpr int StrokesPerPage = 20;
constexpr int Dpi = 150;
constexpr double TargetRatio = 1.5;
constexpr double TargetTotalNs = 10e9;

int allowedCores()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    return sched_getaffinity(0, sizeof(allowed), &allowed) == 0 ? CPU_COUNT(&allowed) : 1;
}

// Resets the peak resident size, so that VmHWM afterwards is the peak of what follows.
void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) {
        clear.write("5");
    }
}

// Strokes on every page, saved as the viewer saves them at zoom 1 on a 96 dpi screen, with a
// highlighter stroke too.
bool drawOnEveryPage()
{
    QObject owner;
    QList<Scene *> scenes;
    for (int page = 0; page < PageCount; ++page) {
        auto *scene = new Scene(page, &owner);
        Bench::drawWaveStrokes(scene, StrokesPerPage, QPen(Qt::red, 5));
        Bench::drawWaveStrokes(scene, 1, QPen(QColor(255, 255, 0, 150), 20));
        scenes.append(scene);
    }
    return AnnotationFile::write(QStringLiteral("./user/pdf.ini"), scenes, 96, 96);
}

QList<Figure> run()
{
    QList<Figure> figures;
    QTemporaryDir folder;
    if (!folder.isValid()
        || !Bench::makeBook(folder.path(),
                            {QStringLiteral("--pages"), QString::number(PageCount)})) {
        return figures;
    }
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder.path());
    BookSettings settings;
    const QString pdf =
        QStringLiteral("data/") + settings.value(QStringLiteral("Info/pdfName")).toString();
    if (!PdfDocument::instance().load(pdf, Bench::bookPassword().toLatin1()) || !drawOnEveryPage()) {
        QDir::setCurrent(previous);
        return figures;
    }
    const QString cores = QStringLiteral("%1 cores").arg(allowedCores());

    // The bare render: each page alone at the export's resolution, on one thread.
    double bareTotalNs = 0;
    for (int page = 0; page < PageCount; ++page) {
        const std::unique_ptr<PdfPage> handle = PdfDocument::instance().page(page);
        bareTotalNs += Bench::medianNs(3, [&] { handle->renderToImage(Dpi, Dpi); });
    }
    const QImage one = PdfDocument::instance().page(0)->renderToImage(Dpi, Dpi);
    const double pictureMb = one.sizeInBytes() / 1048576.0;

    const long before = Bench::residentKb();
    resetPeak();
    QElapsedTimer timer;
    timer.start();
    SavedLesson lesson;
    lesson.read({});
    LessonPdfWriter writer(lesson.sheets({}), QDir::current().filePath(QStringLiteral("ders.pdf")),
                           Dpi);
    writer.setReplaceExisting(true);
    const LessonPdfWriter::Outcome outcome = writer.run();
    const double exportNs = double(timer.nsecsElapsed());
    const long peakKb = Bench::peakResidentKb();
    const qint64 fileSize = QFileInfo(QStringLiteral("ders.pdf")).size();
    QDir::setCurrent(previous);
    if (outcome != LessonPdfWriter::Written || writer.sheetCount() != PageCount) {
        figures.append({QStringLiteral("export: the 36-page lesson was written"),
                        writer.failure(), QStringLiteral("written"), false});
        return figures;
    }

    const double perPage = exportNs / PageCount;
    const double barePerPage = bareTotalNs / PageCount;
    figures.append({QStringLiteral("export: 36 pages at 150 dpi, whole export (%1)").arg(cores),
                    Bench::formatMs(exportNs), QStringLiteral("<= 10000 ms on 2 cores"),
                    exportNs <= TargetTotalNs});
    figures.append({QStringLiteral("export: time per page (%1)").arg(cores),
                    Bench::formatMs(perPage), QString(), true});
    figures.append({QStringLiteral("export: bare render per page at 150 dpi"),
                    Bench::formatMs(barePerPage), QString(), true});
    figures.append({QStringLiteral("export: per page / bare render (%1)").arg(cores),
                    QString::number(perPage / barePerPage, 'f', 2), QStringLiteral("<= 1.5"),
                    perPage / barePerPage <= TargetRatio});
    figures.append({QStringLiteral("export: page pictures held at once"),
                    QString::number(writer.peakPictures()), QStringLiteral("<= 2"),
                    writer.peakPictures() <= 2});
    const double addedMb = (peakKb - before) / 1024.0;
    figures.append(
        {QStringLiteral("export: peak memory added (one picture %1 MB)").arg(pictureMb, 0, 'f', 1),
         QStringLiteral("%1 MB").arg(addedMb, 0, 'f', 1),
         QStringLiteral("<= 2 pictures + 64 MB"), addedMb <= 2 * pictureMb + 64});
    figures.append({QStringLiteral("export: file size"),
                    QStringLiteral("%1 MB").arg(fileSize / 1048576.0, 0, 'f', 1), QString(), true});
    return figures;
}

const BenchRegistration registration("export", &run);

} // namespace
