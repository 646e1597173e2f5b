// The lesson export: a 36-page book with drawings on every page written as a PDF at 150 dpi, the
// time per page against a bare render of the same pages at the same resolution, the whole export's
// time, the page pictures held at once, the memory the export adds at its peak and the GUI thread's
// longest gap while a worker writes.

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
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QPen>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include <sched.h>
#include <time.h>

namespace {

constexpr int PageCount = 36;
constexpr int StrokesPerPage = 20;
constexpr int Dpi = 150;
constexpr double TargetRatio = 1.5;
constexpr double TargetTotalNs = 10e9;
// Bare renders and exports, taken in turns.
constexpr int Runs = 3;

int allowedCores()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    return sched_getaffinity(0, sizeof(allowed), &allowed) == 0 ? CPU_COUNT(&allowed) : 1;
}

double processCpuNs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e9 + now.tv_nsec;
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

// One export of the saved lesson, as the command writes it: on a worker, as the export button
// does, while the GUI thread turns its event loop and notes its longest gap between two ticks.
struct ExportRun
{
    LessonPdfWriter::Outcome outcome = LessonPdfWriter::Failed;
    QString failure;
    int sheets = 0;
    int peakPictures = 0;
    double ns = 0;
    // The CPU time of all the process's threads meanwhile.
    double cpuNs = 0;
    double longestGapMs = 0;
    // The resident memory at its peak above the one at the start.
    long addedKb = 0;
};

ExportRun exportOnce(const QString &out)
{
    ExportRun result;
    resetPeak();
    const long startKb = Bench::residentKb();
    const double startCpu = processCpuNs();
    QElapsedTimer timer;
    timer.start();
    SavedLesson lesson;
    lesson.read({});
    LessonPdfWriter writer(lesson.sheets({}), out, Dpi);
    writer.setReplaceExisting(true);
    std::atomic<bool> finished{false};
    std::thread worker([&] {
        result.outcome = writer.run();
        finished = true;
    });
    qint64 last = timer.nsecsElapsed();
    qint64 longest = 0;
    QEventLoop loop;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, &loop, [&] {
        const qint64 now = timer.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
        if (finished.load()) {
            loop.quit();
        }
    });
    ticker.start();
    loop.exec();
    worker.join();
    result.ns = double(timer.nsecsElapsed());
    result.cpuNs = processCpuNs() - startCpu;
    result.addedKb = Bench::peakResidentKb() - startKb;
    result.longestGapMs = longest / 1e6;
    result.failure = writer.failure();
    result.sheets = writer.sheetCount();
    result.peakPictures = writer.peakPictures();
    return result;
}

// Each page rendered once at the export's resolution, in book order, on a document instance of
// its own: the rendering that the export cannot do without.
double bareRenderNs()
{
    int serial = 0;
    const std::unique_ptr<PdfDocument> document = PdfDocument::instance().openInstance(&serial);
    if (!document) {
        return 0;
    }
    QElapsedTimer timer;
    timer.start();
    for (int page = 0; page < PageCount; ++page) {
        if (const std::unique_ptr<PdfPage> handle = document->page(page)) {
            handle->renderToImage(Dpi, Dpi);
        }
    }
    return double(timer.nsecsElapsed());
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
    if (!PdfDocument::instance().load(pdf, Bench::bookPassword().toLatin1())
        || !drawOnEveryPage()) {
        QDir::setCurrent(previous);
        return figures;
    }
    const QString cores = QStringLiteral("%1 cores").arg(allowedCores());
    const QImage one = PdfDocument::instance().page(0)->renderToImage(Dpi, Dpi);
    const double pictureMb = one.sizeInBytes() / 1048576.0;
    const QString out = QDir::current().filePath(QStringLiteral("ders.pdf"));

    // The bare renders and the exports take turns, so that a load from elsewhere on the machine
    // falls on both alike; the medians are compared.
    std::vector<double> bare;
    std::vector<double> exports;
    std::vector<double> usedCores;
    ExportRun worst;
    for (int i = 0; i < Runs; ++i) {
        bare.push_back(bareRenderNs());
        const ExportRun run = exportOnce(out);
        if (run.outcome != LessonPdfWriter::Written || run.sheets != PageCount) {
            QDir::setCurrent(previous);
            figures.append({QStringLiteral("export: the 36-page lesson was written"), run.failure,
                            QStringLiteral("written"), false});
            return figures;
        }
        exports.push_back(run.ns);
        usedCores.push_back(run.cpuNs / run.ns);
        worst.peakPictures = std::max(worst.peakPictures, run.peakPictures);
        worst.addedKb = std::max(worst.addedKb, run.addedKb);
        worst.longestGapMs = std::max(worst.longestGapMs, run.longestGapMs);
    }
    const qint64 fileSize = QFileInfo(out).size();
    QDir::setCurrent(previous);

    const double exportNs = Bench::median(exports);
    const double perPage = exportNs / PageCount;
    const double barePerPage = Bench::median(bare) / PageCount;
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
    // Rendering and writing take turns on two threads, so two free cores hide the writing behind
    // the rendering; on cores that other work shares, fewer than 2 are used and the ratio grows.
    figures.append({QStringLiteral("export: cores it kept busy (CPU time / wall time)"),
                    QString::number(Bench::median(usedCores), 'f', 2), QString(), true});
    figures.append({QStringLiteral("export: page pictures held at once"),
                    QString::number(worst.peakPictures), QStringLiteral("<= 2"),
                    worst.peakPictures <= 2});
    const double addedMb = worst.addedKb / 1024.0;
    figures.append(
        {QStringLiteral("export: peak memory added (one picture %1 MB)").arg(pictureMb, 0, 'f', 1),
         QStringLiteral("%1 MB").arg(addedMb, 0, 'f', 1), QStringLiteral("<= 2 pictures + 64 MB"),
         addedMb <= 2 * pictureMb + 64});
    figures.append({QStringLiteral("export: longest GUI thread gap while it writes"),
                    QStringLiteral("%1 ms").arg(worst.longestGapMs, 0, 'f', 1), QString(), true});
    figures.append({QStringLiteral("export: file size"),
                    QStringLiteral("%1 MB").arg(fileSize / 1048576.0, 0, 'f', 1), QString(), true});
    return figures;
}

const BenchRegistration registration("export", &run);

} // namespace
