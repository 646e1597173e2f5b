// Pages of the book view, each beside what poppler alone needs for the same picture: a page turn
// after the neighbours were rendered ahead (the sample book's richest page and a page filled by a
// 300 dpi picture) and the CPU time it costs in all, a zoom step to 2.0 and to 4.0 until the visible
// part is sharp (a step from a settled page, rendered ahead, and a step beyond it), the longest
// stall of the GUI thread during a zoom step and during a slide's first render, the time from the
// splash's closing to the first page painted (the sample book and a 300-page book with heavy
// drawings), opening a 300-page book, the memory that leafing through all 300 pages, with a
// zoom step on each, leaves, and the ink figures while the workers render zoom steps ahead. The
// group "pages" measures a 1920 × 1080 screen, "pages4k" a 3840 × 2160 one.

#include "benchstrokes.h"
#include "benchtable.h"

#include "annotation/itemtypes.h"
#include "annotation/scene.h"
#include "base/booksettings.h"
#include "base/screenscale.h"
#include "display/pagepictures.h"
#include "display/pagescene.h"
#include "display/pdfdocument.h"
#include "display/pdfview.h"
#include "display/renderrequest.h"
#include "display/renderservice.h"
#include "presentation/presentationscene.h"
#include "presentation/presentationview.h"
#include "shell/mainwindow.h"

#include <poppler-qt5.h>

#include <QApplication>
#include <QDesktopWidget>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGraphicsPixmapItem>
#include <QPen>
#include <QScreen>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <ctime>
#include <memory>
#include <vector>

#ifdef Q_OS_LINUX
#include <sched.h>
#endif

namespace {

// The classroom screen measured, and the book view on it above the main tool bar (80 design pixels
// high).
struct Screen
{
    QSize size;
    QSize view;
    QString name;
};

Screen screenOf(const QSize &size)
{
    const double scale = ScreenScale::factorFor(size);
    return {size, QSize(size.width(), size.height() - int(80 * scale + 0.5)),
            QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())};
}

Screen measured = screenOf(QSize(1920, 1080));

constexpr double OpenRatioTarget = 1.5;
constexpr double TurnRatioTarget = 0.2;
constexpr double StallTargetMs = 16.0;
constexpr double FirstPageTargetMs = 50.0;
// Four page pictures (the page and three ahead) and two for the zoom steps beside the page's.
constexpr double PicturesTarget = 6.0;
// Leafing on from this page, the memory may grow by no more than one picture of the view's size:
// a picture kept on every page would be hundreds of them, while the allocator's pools still grow
// by a few megabytes now and then.
constexpr int WarmPages = 30;
constexpr double SwapTargetMs = 16.0;
constexpr int Runs = 11;

struct Book
{
    QTemporaryDir folder;
    QString pdfPath;
    bool ok = false;
};

std::unique_ptr<Book> makeBook(const QStringList &arguments)
{
    auto book = std::make_unique<Book>();
    if (!book->folder.isValid() || !Bench::makeBook(book->folder.path(), arguments)) {
        return book;
    }
    BookSettings settings(book->folder.filePath(QStringLiteral("data/data.ini")));
    book->pdfPath = book->folder.filePath(
        QStringLiteral("data/") + settings.value(QStringLiteral("Info/pdfName")).toString());
    book->ok = QFile::exists(book->pdfPath);
    return book;
}

// Runs the program's code inside the book folder, as the program does, and back out again.
class InFolder
{
public:
    explicit InFolder(const QString &folder) : previous(QDir::currentPath())
    {
        QDir::setCurrent(folder);
    }
    ~InFolder() { QDir::setCurrent(previous); }

private:
    QString previous;
};

std::unique_ptr<Poppler::Document> openBare(const QString &path)
{
    std::unique_ptr<Poppler::Document> document(
        Poppler::Document::load(path, Bench::bookPassword().toLatin1(), QByteArray()));
    if (!document || document->isLocked()) {
        return nullptr;
    }
    document->setRenderHint(Poppler::Document::Antialiasing, true);
    document->setRenderHint(Poppler::Document::TextAntialiasing, true);
    return document;
}

// What poppler alone needs to show a page: the page and its image at the resolution of the zoom.
QImage renderBare(Poppler::Document *document, int index, double zoom)
{
    std::unique_ptr<Poppler::Page> page(document->page(index));
    if (!page) {
        return QImage();
    }
    const double dpiX = QApplication::desktop()->physicalDpiX();
    const double dpiY = QApplication::desktop()->physicalDpiY();
    return page->renderToImage(zoom * dpiX, zoom * dpiY);
}

double bareNs(Poppler::Document *document, int index, double zoom, int runs)
{
    return Bench::medianNs(runs, [&] { renderBare(document, index, zoom); });
}

// The CPU time of every thread of the process so far.
double cpuNs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e9 + now.tv_nsec;
}

// Serves the event loop until done() holds (or a minute passes); false on the timeout.
bool serveUntil(const std::function<bool()> &done)
{
    QElapsedTimer clock;
    clock.start();
    // Waits for events rather than polling, so the GUI thread takes no core from the workers; the
    // timer only ends the wait when nothing comes at all.
    QTimer wake;
    wake.start(100);
    while (!done()) {
        if (clock.elapsed() > 60000) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

bool settle()
{
    return serveUntil([] { return RenderService::instance()->isIdle(); });
}

// Wall-clock nanoseconds from step() to done() with the view painted.
double timeTo(QWidget *painted, const std::function<void()> &step,
              const std::function<bool()> &done)
{
    QElapsedTimer timer;
    timer.start();
    step();
    serveUntil(done);
    painted->repaint();
    return double(timer.nsecsElapsed());
}

// The longest time the GUI thread went without serving its event loop, from step() (run inside the
// loop) until done() holds: the gaps of a 1 ms heartbeat.
double longestStallMs(const std::function<void()> &step, const std::function<bool()> &done)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.nsecsElapsed();
    qint64 worst = 0;
    QTimer beat;
    beat.setInterval(1);
    beat.setTimerType(Qt::PreciseTimer);
    QObject::connect(&beat, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        worst = std::max(worst, now - last);
        last = now;
    });
    beat.start();
    bool started = false;
    QTimer::singleShot(0, [&] {
        last = clock.nsecsElapsed();
        step();
        started = true;
    });
    serveUntil([&] { return started && done(); });
    // The picture painted counts as part of the step.
    QCoreApplication::processEvents();
    worst = std::max(worst, clock.nsecsElapsed() - last);
    return worst / 1e6;
}

Figure failure(const QString &name, const QString &why)
{
    return {name, why, QString(), false};
}

Figure ratioFigure(const QString &name, double programNs, double referenceNs, double target)
{
    const double ratio = referenceNs > 0 ? programNs / referenceNs : 0;
    Figure figure;
    figure.name = name;
    figure.value = QStringLiteral("%1 (%2 vs %3 bare)")
                       .arg(ratio, 0, 'f', 3)
                       .arg(Bench::formatMs(programNs), Bench::formatMs(referenceNs));
    figure.target = QStringLiteral("ratio <= %1").arg(target, 0, 'f', 2);
    figure.ok = ratio > 0 && ratio <= target;
    return figure;
}

Figure msFigure(const QString &name, double ms, double targetMs, const QString &detail = {})
{
    Figure figure;
    figure.name = name;
    figure.value = QStringLiteral("%1 ms%2").arg(ms, 0, 'f', 1).arg(detail);
    figure.target = QStringLiteral("<= %1 ms").arg(targetMs, 0, 'f', 0);
    figure.ok = ms <= targetMs;
    return figure;
}

// The peak resident size counts from here on (Linux: writing 5 to clear_refs resets VmHWM).
bool resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

PageScene *pageScene(PdfView &view, int index)
{
    return static_cast<PageScene *>(view.scenes.value(index));
}

std::unique_ptr<PdfView> openView()
{
    auto view = std::make_unique<PdfView>(nullptr);
    view->resize(measured.view);
    view->show();
    QCoreApplication::processEvents();
    view->loadPages();
    return view;
}

int allowedCores()
{
#ifdef Q_OS_LINUX
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0) {
        return CPU_COUNT(&allowed);
    }
#endif
    return QThread::idealThreadCount();
}

QList<Figure> memoryAndOpening(const Book &book)
{
    QList<Figure> figures;
    const InFolder inFolder(book.folder.path());
    PdfDocument &document = PdfDocument::instance();

    // Opening: the document and the book view up to the first page's picture on screen, against
    // opening the document and rendering that page bare.
    std::vector<double> programTimes, bareTimes;
    std::unique_ptr<PdfView> opened;
    QElapsedTimer timer;
    for (int i = 0; i < 5; ++i) {
        opened.reset();
        settle();
        timer.start();
        document.load(book.pdfPath, Bench::bookPassword().toLatin1());
        opened = openView();
        PdfView *view = opened.get();
        serveUntil([view] { return view->pictures->isSharp(); });
        opened->viewport()->repaint();
        programTimes.push_back(double(timer.nsecsElapsed()));
        timer.start();
        std::unique_ptr<Poppler::Document> bare = openBare(book.pdfPath);
        std::unique_ptr<Poppler::Page> page(bare ? bare->page(0) : nullptr);
        if (page) {
            const double zoom = measured.view.height() / page->pageSizeF().height()
                                * (72.0 / QApplication::desktop()->physicalDpiY());
            page.reset();
            renderBare(bare.get(), 0, zoom);
        }
        bareTimes.push_back(double(timer.nsecsElapsed()));
    }
    if (!opened || opened->sceneCount != 300 || !opened->scene()) {
        return {failure(QStringLiteral("open 300-page book"), QStringLiteral("not opened"))};
    }
    figures << ratioFigure(QStringLiteral("open 300-page book (first page painted), %1")
                               .arg(measured.name),
                           Bench::median(programTimes), Bench::median(bareTimes), OpenRatioTarget);

    // Memory: every page visited once, each turn waiting for its pictures and the ones ahead and
    // followed by a zoom step, which renders the zoomed visible part and the step after it ahead.
    // A first walk through the book without zoom steps reads every page into the workers'
    // documents, whose caches grow with the pages they have read whatever the view holds; it is
    // stated apart. Flat means that on the walk with zoom steps, from the WarmPages-th page on,
    // nothing more stays. The rise over the first page is stated beside it, in pictures of the fit
    // zoom (the zoomed parts are the view's size, larger than a page picture).
    PdfView &view = *opened;
    settle();
    const QSize picture = pageScene(view, 0)->pageItem->pixmap().size();
    const double pictureKb = picture.width() * picture.height() * 4 / 1024.0;
    const long beforeReading = Bench::residentKb();
    for (int i = 1; i < view.sceneCount; ++i) {
        view.goToPage(i);
        settle();
    }
    view.goToPage(0);
    settle();
    const long afterFirst = Bench::residentKb();
    const bool peakReset = resetPeak();
    long sampledPeak = afterFirst;
    long warm = afterFirst;
    long warmPeak = afterFirst;
    int mostHeld = 0;
    int mostPrepared = 0;
    for (int i = 1; i < view.sceneCount; ++i) {
        view.goToPage(i);
        settle();
        view.zoomIn();
        settle();
        mostHeld = std::max(mostHeld, view.pictures->heldPictures());
        mostPrepared = std::max(mostPrepared, view.pictures->preparedPictures());
        sampledPeak = std::max(sampledPeak, Bench::residentKb());
        if (i == WarmPages) {
            warm = Bench::residentKb();
            warmPeak = peakReset ? std::max(Bench::peakResidentKb(), sampledPeak) : sampledPeak;
        }
    }
    const long peak = peakReset ? std::max(Bench::peakResidentKb(), sampledPeak) : sampledPeak;
    const long after = Bench::residentKb();
    const double grown = (after - warm) / pictureKb;
    const double grownPeak = (peak - warmPeak) / pictureKb;
    const double flatPictures =
        measured.view.width() * measured.view.height() * 4 / 1024.0 / pictureKb;
    Figure memory;
    memory.name = QStringLiteral("resident memory leafing through all 300 pages again, a zoom "
                                 "step on each, from page %1 on, %2")
                      .arg(WarmPages)
                      .arg(measured.name);
    memory.value = QStringLiteral("%1 pictures at the end, %2 at the peak (%3 / %4 kB; %5 x %6 "
                                  "picture = %7 kB; over the first page %8 / %9 kB; at most %10 "
                                  "pages held and %11 zoom steps ahead; the walk before without "
                                  "zoom steps left %13 kB%12)")
                       .arg(grown, 0, 'f', 2)
                       .arg(grownPeak, 0, 'f', 2)
                       .arg(after - warm)
                       .arg(peak - warmPeak)
                       .arg(picture.width())
                       .arg(picture.height())
                       .arg(pictureKb, 0, 'f', 0)
                       .arg(after - afterFirst)
                       .arg(peak - afterFirst)
                       .arg(mostHeld)
                       .arg(mostPrepared)
                       .arg(peakReset ? QString() : QStringLiteral(", peak sampled"))
                       .arg(afterFirst - beforeReading);
    memory.target = QStringLiteral("<= %1 pictures (one of the view); <= 4 pages, %2 zoom steps")
                        .arg(flatPictures, 0, 'f', 2)
                        .arg(PicturesTarget - 4, 0, 'f', 0);
    memory.ok = grown <= flatPictures && grownPeak <= flatPictures && mostHeld <= 4
                && mostPrepared <= PicturesTarget - 4;
    figures << memory;
    return figures;
}

// A turn to a page whose picture was rendered ahead, painted, against a bare render of the page;
// and the CPU time the turn costs in all, until everything it sets off (the page now ahead, the
// zoom step rendered ahead) is done, against the CPU time of that bare render.
QList<Figure> turn(PdfView &view, Poppler::Document *bare, int page, const QString &name)
{
    const int neighbour = page > 0 ? page - 1 : page + 1;
    std::vector<double> times, cpu;
    for (int i = 0; i < Runs; ++i) {
        view.goToPage(neighbour);
        settle();
        const double cpuBefore = cpuNs();
        times.push_back(timeTo(
            view.viewport(), [&] { view.goToPage(page); },
            [&] { return view.pictures->isSharp(); }));
        settle();
        cpu.push_back(cpuNs() - cpuBefore);
    }
    if (view.currentIndex != page || !pageScene(view, page)->hasPictureAt(view.fitZoom(page))) {
        return {failure(name, QStringLiteral("page not shown"))};
    }
    const double fit = view.fitZoom(page);
    std::vector<double> bareCpu;
    for (int i = 0; i < 3; ++i) {
        const double before = cpuNs();
        renderBare(bare, page, fit);
        bareCpu.push_back(cpuNs() - before);
    }
    Figure cost = ratioFigure(name + QStringLiteral(", CPU time until all it sets off is done"),
                              Bench::median(cpu), Bench::median(bareCpu), 0);
    cost.target = QStringLiteral("(stated)");
    cost.ok = true;
    return {ratioFigure(name, Bench::median(times), bareNs(bare, page, fit, Runs), TurnRatioTarget),
            cost};
}

QList<Figure> zooms(PdfView &view, Poppler::Document *bare, int page)
{
    QList<Figure> figures;
    view.goToPage(page);
    settle();
    const auto sharp = [&] { return view.pictures->isSharp(); };
    for (const double zoom : {2.0, 4.0}) {
        const QString at = QStringLiteral("%1, richest page, %2").arg(zoom, 0, 'f', 1).arg(measured.name);
        // From a settled page one step below: the step was rendered ahead.
        std::vector<double> swaps;
        int prepared = 0;
        for (int i = 0; i < Runs; ++i) {
            view.setZoom(zoom - PdfView::ZoomStep);
            settle();
            prepared += view.pictures->isPrepared(view.zoomInTarget()) ? 1 : 0;
            swaps.push_back(timeTo(view.viewport(), [&] { view.zoomIn(); }, sharp));
        }
        // From a settled page two steps below, straight to the zoom: beyond what was rendered
        // ahead, as a pinch may end.
        const int runs = zoom > 3 ? 5 : Runs;
        std::vector<double> renders;
        for (int i = 0; i < runs; ++i) {
            view.setZoom(zoom - 2 * PdfView::ZoomStep);
            settle();
            renders.push_back(timeTo(view.viewport(), [&] { view.setZoom(zoom); }, sharp));
        }
        const QString swapName =
            QStringLiteral("zoom step to %1, settled page, to the sharp visible region painted")
                .arg(at);
        if (qAbs(view.currentScene()->zoomFactor - zoom) > 1e-9) {
            figures << failure(swapName, QStringLiteral("zoom not reached"));
            continue;
        }
        Figure swap = msFigure(swapName, Bench::median(swaps) / 1e6, SwapTargetMs,
                               QStringLiteral(" (rendered ahead in %1 of %2 runs; not rendered "
                                              "ahead: %3)")
                                   .arg(prepared)
                                   .arg(Runs)
                                   .arg(Bench::formatMs(Bench::median(renders))));
        swap.ok = swap.ok && prepared == Runs;
        figures << swap;
        figures << ratioFigure(QStringLiteral("zoom to %1 beyond the step rendered ahead, to the "
                                              "sharp visible region")
                                   .arg(at),
                               Bench::median(renders), bareNs(bare, page, zoom, 3),
                               zoom > 3 ? 0.3 : 0.5);
    }
    // The GUI thread during a step to 4.0, rendered ahead or not: the heartbeat's longest gap.
    std::vector<double> stalls;
    for (int i = 0; i < 3; ++i) {
        view.setZoom(4.0 - PdfView::ZoomStep);
        settle();
        stalls.push_back(longestStallMs([&] { view.zoomIn(); }, sharp));
        view.setZoom(4.0 - 2 * PdfView::ZoomStep);
        settle();
        stalls.push_back(longestStallMs([&] { view.setZoom(4.0); }, sharp));
    }
    figures << msFigure(QStringLiteral("longest GUI stall, zoom step to 4.0 (heartbeat), %1")
                            .arg(measured.name),
                        *std::max_element(stalls.begin(), stalls.end()), StallTargetMs,
                        QStringLiteral(" (worst of 6, rendered ahead and not)"));
    view.goToPage(page);
    settle();
    return figures;
}

QList<Figure> slideStall(const Book &sample)
{
    // The whole program's window, with the slides in front.
    const InFolder inFolder(sample.folder.path());
    MainWindow window;
    window.showFullScreen();
    PresentationView *view = window.presentationView;
    window.stackedWidget->setCurrentWidget(view);
    if (view->sceneCount < 2) {
        return {failure(QStringLiteral("slide stall"), QStringLiteral("no slides"))};
    }
    // The largest region of the book: the slide that costs most.
    int largest = 0;
    for (int i = 0; i < view->sceneCount; ++i) {
        const QSizeF a = view->slideAt(i)->region.size();
        const QSizeF b = view->slideAt(largest)->region.size();
        if (a.width() * a.height() > b.width() * b.height()) {
            largest = i;
        }
    }
    const int other = largest == 0 ? 1 : 0;
    std::vector<double> stalls;
    for (int i = 0; i < 3; ++i) {
        view->goToPage(other);
        settle();
        PresentationScene *slide = view->slideAt(largest);
        stalls.push_back(longestStallMs([&] { view->goToPage(largest); },
                                        [&] { return !slide->pageItem->pixmap().isNull(); }));
    }
    const QSize cut = view->slideAt(largest)->pageItem->pixmap().size();
    return {msFigure(
        QStringLiteral("longest GUI stall, a slide's first render (heartbeat)"),
        *std::max_element(stalls.begin(), stalls.end()), StallTargetMs,
        QStringLiteral(" (worst of 3; %1 x %2 slide)").arg(cut.width()).arg(cut.height()))};
}

// Notes when a widget has been painted while the book view's page on screen was sharp.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(QWidget *widget) : view(static_cast<PdfView *>(widget->parentWidget()))
    {
        widget->installEventFilter(this);
    }

    bool paintedSharp = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && view->pictures->isSharp()) {
            paintedSharp = true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    PdfView *view;
};

// Drawings of a heavily used lesson: every third page of the book with 40 strokes of 300 points,
// written by the program's own writer to ./user/pdf.ini.
bool drawHeavyLesson(const Book &book)
{
    const InFolder inFolder(book.folder.path());
    if (!PdfDocument::instance().load(book.pdfPath, Bench::bookPassword().toLatin1())) {
        return false;
    }
    PdfView view(nullptr);
    view.resize(measured.view);
    view.loadPages();
    for (int page = 0; page < view.sceneCount; page += 3) {
        Scene *scene = view.scenes.at(page);
        Bench::drawWaveStrokes(scene, 40, QPen(QColor::fromHsv((page * 37) % 360, 200, 200), 5));
    }
    const bool written = view.writeAnnotations(QStringLiteral("./user/pdf.ini"));
    settle();
    return written;
}

// The start as the program makes it: the window built, the splash's pause spent preparing and then
// sleeping for the rest of 3000 ms, then the window shown; measured from the showing (the splash
// closes with it) to the first page painted.
Figure firstPageAfterSplash(const Book &book, const QString &name)
{
    const InFolder inFolder(book.folder.path());
    // The window is laid out for the screen measured, whatever screen the benchmark runs on.
    ScreenScale::setScreenSize(measured.size);
    MainWindow window;
    window.setGeometry(QRect(QPoint(0, 0), measured.size));
    QElapsedTimer pause;
    pause.start();
    window.prepareBook();
    const qint64 prepared = pause.elapsed();
    QThread::msleep(static_cast<unsigned long>(qMax<qint64>(0, 3000 - pause.elapsed())));
    // Painted means a paint of the book view on the shown window, with its picture there.
    PdfView *view = window.pdfView;
    PaintWatch watch(view->viewport());
    QElapsedTimer timer;
    timer.start();
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (screen && screen->geometry().size() == measured.size) {
        window.showFullScreen();
    } else {
        window.show();
    }
    const bool shown =
        serveUntil([view, &watch] { return view->pictures->isSharp() && watch.paintedSharp; });
    const double ms = timer.nsecsElapsed() / 1e6;
    if (!shown || view->sceneCount <= 0) {
        return failure(name, QStringLiteral("first page not shown"));
    }
    window.hide();
    int strokes = 0;
    for (const Scene *scene : qAsConst(view->scenes)) {
        for (const QGraphicsItem *item : scene->items()) {
            strokes += item->type() == ItemType::Path ? 1 : 0;
        }
    }
    return msFigure(name + QStringLiteral(", ") + measured.name, ms, FirstPageTargetMs,
                    QStringLiteral(" (preparation took %1 ms of the 3000 ms pause; %2 pages, %3 "
                                   "strokes read)")
                        .arg(prepared)
                        .arg(view->sceneCount)
                        .arg(strokes));
}

QList<Figure> turnsAndZooms(const Book &sample, const Book &raster)
{
    QList<Figure> figures;
    PdfDocument &document = PdfDocument::instance();
    {
        const InFolder inFolder(sample.folder.path());
        if (!document.load(sample.pdfPath, Bench::bookPassword().toLatin1())) {
            return {failure(QStringLiteral("sample book"), QStringLiteral("not opened"))};
        }
        std::unique_ptr<Poppler::Document> bare = openBare(sample.pdfPath);
        std::unique_ptr<PdfView> view = openView();
        if (!bare || view->sceneCount <= 1) {
            return {failure(QStringLiteral("sample book"), QStringLiteral("no pages"))};
        }
        // The richest page is the one that costs poppler most.
        int richest = 0;
        double slowest = 0;
        for (int i = 0; i < view->sceneCount; ++i) {
            const double ns = bareNs(bare.get(), i, view->fitZoom(i), 3);
            if (ns > slowest) {
                slowest = ns;
                richest = i;
            }
        }
        figures += turn(*view, bare.get(), richest,
                        QStringLiteral("page turn after prefetch, richest page (%1) of the sample "
                                       "book, painted, %2")
                            .arg(richest + 1)
                            .arg(measured.name));
        figures += zooms(*view, bare.get(), richest);
    }
    {
        const InFolder inFolder(raster.folder.path());
        if (!document.load(raster.pdfPath, Bench::bookPassword().toLatin1())) {
            return figures << failure(QStringLiteral("raster-heavy book"),
                                      QStringLiteral("not opened"));
        }
        std::unique_ptr<Poppler::Document> bare = openBare(raster.pdfPath);
        std::unique_ptr<PdfView> view = openView();
        if (!bare || view->sceneCount <= 1) {
            return figures << failure(QStringLiteral("raster-heavy book"),
                                      QStringLiteral("no pages"));
        }
        // The generator puts its page-filling picture on the second page.
        figures += turn(*view, bare.get(), 1,
                        QStringLiteral("page turn after prefetch, page with a 300 dpi picture, "
                                       "painted, %1")
                            .arg(measured.name));
    }
    return figures;
}

// Keeps the render workers preparing zoom steps for as long as it lives: whenever they are done,
// each book view shows its page again, which drops the zoom step rendered ahead and asks for it
// anew, as after a step the teacher writes on at once while the steps beside it are rendered. One
// view a worker, so that no worker is idle.
class ZoomPreparation : public QObject
{
public:
    explicit ZoomPreparation(const std::vector<PdfView *> &views) : views(views)
    {
        connect(RenderService::instance(), &RenderService::rendered, this,
                [this](const RenderRequest &done, const QImage &) {
                    prepared += done.priority == PagePictures::ZoomAhead ? 1 : 0;
                });
        connect(&poll, &QTimer::timeout, this, [this] {
            if (RenderService::instance()->isIdle()) {
                for (PdfView *view : this->views) {
                    view->goToPage(view->currentIndex);
                }
            }
        });
        poll.start(1);
    }

    int prepared = 0;

private:
    std::vector<PdfView *> views;
    QTimer poll;
};

// The pen on a page of its own view while the workers render the zoom steps of the sample book's
// pages ahead, with the pictures they hand back taken on the GUI thread as the book view takes them.
QList<Figure> inkWhilePreparing(const Book &sample)
{
    const InFolder inFolder(sample.folder.path());
    if (!PdfDocument::instance().load(sample.pdfPath, Bench::bookPassword().toLatin1())) {
        return {failure(QStringLiteral("ink while zoom steps are prepared"),
                        QStringLiteral("sample book not opened"))};
    }
    std::vector<std::unique_ptr<PdfView>> views;
    std::vector<PdfView *> shown;
    for (int i = 0; i < RenderService::instance()->workerCount(); ++i) {
        views.push_back(openView());
        views.back()->goToPage(i % views.back()->sceneCount);
        shown.push_back(views.back().get());
    }
    settle();
    QList<Figure> figures;
    {
        const ZoomPreparation preparation(shown);
        QElapsedTimer clock;
        clock.start();
        figures = Bench::inkFigures(measured.size,
                                    QStringLiteral(", zoom steps rendered ahead meanwhile"));
        Figure load;
        load.name = QStringLiteral("  zoom pictures rendered ahead during those ink figures, %1")
                        .arg(measured.name);
        load.value = QStringLiteral("%1 in %2 s on %3 workers, %4 cores")
                         .arg(preparation.prepared)
                         .arg(clock.elapsed() / 1000.0, 0, 'f', 1)
                         .arg(RenderService::instance()->workerCount())
                         .arg(allowedCores());
        load.target = QStringLiteral("(stated)");
        load.ok = preparation.prepared > 0;
        figures << load;
    }
    settle();
    return figures;
}

QList<Figure> runAt(const QSize &screen, bool slides)
{
    measured = screenOf(screen);
    const std::unique_ptr<Book> big = makeBook({QStringLiteral("--pages"), QStringLiteral("300")});
    const std::unique_ptr<Book> heavy =
        makeBook({QStringLiteral("--pages"), QStringLiteral("300")});
    const std::unique_ptr<Book> sample = makeBook({});
    const std::unique_ptr<Book> raster = makeBook({QStringLiteral("--raster-heavy")});
    if (!big->ok || !heavy->ok || !sample->ok || !raster->ok) {
        return {failure(QStringLiteral("pages"), QStringLiteral("could not make the books"))};
    }
    Figure machine;
    machine.name = QStringLiteral("machine: cores this run may use, render workers");
    machine.value = QStringLiteral("%1 cores, %2 workers (each with its own document)")
                        .arg(allowedCores())
                        .arg(RenderService::instance()->workerCount());
    QList<Figure> figures{machine};
    // Memory first, before the large zoom pictures of the other figures raise the process's peak.
    figures += memoryAndOpening(*big);
    figures += turnsAndZooms(*sample, *raster);
    figures += inkWhilePreparing(*sample);
    if (slides) {
        figures += slideStall(*sample);
    }
    figures << firstPageAfterSplash(*sample,
                                    QStringLiteral("splash closing to the first page painted, "
                                                   "sample book"));
    if (drawHeavyLesson(*heavy)) {
        figures << firstPageAfterSplash(*heavy,
                                        QStringLiteral("splash closing to the first page painted, "
                                                       "300-page book with heavy drawings"));
    } else {
        figures << failure(QStringLiteral("heavy drawings"), QStringLiteral("not written"));
    }
    return figures;
}

const BenchRegistration registration("pages", [] { return runAt(QSize(1920, 1080), true); });
const BenchRegistration registration4k("pages4k", [] { return runAt(QSize(3840, 2160), false); });

} // namespace
