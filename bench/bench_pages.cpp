// Pages of the book view, each beside what poppler alone needs for the same work: turning to a page
// (the sample book's richest page and a page filled by a picture), a zoom step to 2.0 and to 4.0,
// opening a 300-page book, and the memory that leafing through all 300 pages leaves behind.

#include "benchtable.h"

#include "display/pagescene.h"
#include "display/pdfdocument.h"
#include "display/pdfview.h"
#include "base/booksettings.h"

#include <poppler-qt5.h>

#include <QApplication>
#include <QDesktopWidget>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGraphicsPixmapItem>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// A classroom screen of 1920 × 1080 with the main tool bar along its bottom.
constexpr int ViewWidth = 1920;
constexpr int ViewHeight = 1000;
constexpr double RatioTarget = 1.10;
constexpr double OpenRatioTarget = 1.5;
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

// Times the program's way and the bare way in turn, so both meet the same caches and clock.
struct Pair
{
    double programNs = 0;
    double bareNs = 0;
    double ratio() const { return bareNs > 0 ? programNs / bareNs : 0; }
};

Pair measurePair(int runs, const std::function<void()> &prepare,
                 const std::function<void()> &program, const std::function<void()> &bare)
{
    std::vector<double> programTimes, bareTimes;
    QElapsedTimer timer;
    for (int i = 0; i < runs; ++i) {
        prepare();
        timer.start();
        program();
        programTimes.push_back(double(timer.nsecsElapsed()));
        timer.start();
        bare();
        bareTimes.push_back(double(timer.nsecsElapsed()));
    }
    return {Bench::median(programTimes), Bench::median(bareTimes)};
}

Figure ratioFigure(const QString &name, const Pair &pair, double target)
{
    Figure figure;
    figure.name = name;
    figure.value = QStringLiteral("%1 (%2 vs %3 bare)")
                       .arg(pair.ratio(), 0, 'f', 3)
                       .arg(Bench::formatMs(pair.programNs), Bench::formatMs(pair.bareNs));
    figure.target = QStringLiteral("ratio <= %1").arg(target, 0, 'f', 2);
    figure.ok = pair.ratio() > 0 && pair.ratio() <= target;
    return figure;
}

Figure failure(const QString &name, const QString &why)
{
    return {name, why, QString(), false};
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

QList<Figure> memoryAndOpening(const Book &book)
{
    QList<Figure> figures;
    const InFolder inFolder(book.folder.path());
    PdfDocument &document = PdfDocument::instance();

    // Opening: the document and the book view up to the first page on screen, against opening the
    // document and rendering that page bare.
    std::unique_ptr<PdfView> opened;
    const Pair opening = measurePair(
        5, [&opened] { opened.reset(); },
        [&] {
            document.load(book.pdfPath, Bench::bookPassword().toLatin1());
            opened = std::make_unique<PdfView>(nullptr);
            opened->resize(ViewWidth, ViewHeight);
            opened->loadPages();
        },
        [&] {
            std::unique_ptr<Poppler::Document> bare = openBare(book.pdfPath);
            std::unique_ptr<Poppler::Page> page(bare ? bare->page(0) : nullptr);
            if (page) {
                const double zoom = ViewHeight / page->pageSizeF().height()
                                    * (72.0 / QApplication::desktop()->physicalDpiY());
                page.reset();
                renderBare(bare.get(), 0, zoom);
            }
        });
    if (!opened || opened->sceneCount != 300 || !opened->scene()) {
        return {failure(QStringLiteral("open 300-page book"), QStringLiteral("not opened"))};
    }
    figures << ratioFigure(QStringLiteral("open 300-page book (first page on screen)"), opening,
                           OpenRatioTarget);

    // Memory: every page visited once at the fit zoom, against the memory after the first page.
    PdfView &view = *opened;
    const QSize picture = pageScene(view, 0)->pageItem->pixmap().size();
    const double pictureKb = picture.width() * picture.height() * 4 / 1024.0;
    const long afterFirst = Bench::residentKb();
    const bool peakReset = resetPeak();
    long sampledPeak = afterFirst;
    for (int i = 1; i < view.sceneCount; ++i) {
        view.goToPage(i);
        sampledPeak = std::max(sampledPeak, Bench::residentKb());
    }
    const long peak = peakReset ? std::max(Bench::peakResidentKb(), sampledPeak) : sampledPeak;
    int pictures = 0;
    for (int i = 0; i < view.sceneCount; ++i) {
        pictures += pageScene(view, i)->pageItem->pixmap().isNull() ? 0 : 1;
    }
    const double grownPictures = (peak - afterFirst) / pictureKb;
    Figure memory;
    memory.name = QStringLiteral("peak memory after all 300 pages, over the first page");
    memory.value = QStringLiteral("%1 pictures (%2 kB; %3 x %4 picture = %5 kB; %6 held%7)")
                       .arg(grownPictures, 0, 'f', 2)
                       .arg(peak - afterFirst)
                       .arg(picture.width())
                       .arg(picture.height())
                       .arg(pictureKb, 0, 'f', 0)
                       .arg(pictures)
                       .arg(peakReset ? QString() : QStringLiteral(", sampled"));
    memory.target = QStringLiteral("<= 3 pictures");
    memory.ok = grownPictures <= 3.0 && pictures == 1;
    figures << memory;
    return figures;
}

QList<Figure> turnsAndZooms(const Book &sample, const Book &raster)
{
    QList<Figure> figures;
    PdfDocument &document = PdfDocument::instance();
    const auto turn = [&figures](PdfView &view, Poppler::Document *bare, int page,
                                 const QString &name) {
        const int neighbour = page > 0 ? page - 1 : page + 1;
        const Pair pair = measurePair(
            Runs, [&] { view.goToPage(neighbour); }, [&] { view.goToPage(page); },
            [&] { renderBare(bare, page, view.baseZoom); });
        if (view.currentIndex != page || view.scene() != view.scenes.at(page)) {
            figures << failure(name, QStringLiteral("page not shown"));
            return;
        }
        figures << ratioFigure(name, pair, RatioTarget);
    };

    {
        const InFolder inFolder(sample.folder.path());
        if (!document.load(sample.pdfPath, Bench::bookPassword().toLatin1())) {
            return {failure(QStringLiteral("sample book"), QStringLiteral("not opened"))};
        }
        std::unique_ptr<Poppler::Document> bare = openBare(sample.pdfPath);
        PdfView view(nullptr);
        view.resize(ViewWidth, ViewHeight);
        view.loadPages();
        if (!bare || view.sceneCount <= 1) {
            return {failure(QStringLiteral("sample book"), QStringLiteral("no pages"))};
        }
        // The richest page is the one that costs poppler most.
        int richest = 0;
        double slowest = 0;
        for (int i = 0; i < view.sceneCount; ++i) {
            const double ns = Bench::medianNs(3, [&] { renderBare(bare.get(), i, view.baseZoom); });
            if (ns > slowest) {
                slowest = ns;
                richest = i;
            }
        }
        turn(view, bare.get(), richest,
             QStringLiteral("page turn, richest page (%1) of the sample book").arg(richest + 1));

        for (const double zoom : {2.0, 4.0}) {
            const Pair pair = measurePair(
                zoom > 3 ? 5 : Runs, [&] { view.setZoom(zoom - PdfView::ZoomStep); },
                [&] { view.zoomIn(); }, [&] { renderBare(bare.get(), richest, zoom); });
            const QString name =
                QStringLiteral("zoom step to %1, richest page").arg(zoom, 0, 'f', 1);
            if (qAbs(view.currentScene()->zoomFactor - zoom) > 1e-9) {
                figures << failure(name, QStringLiteral("zoom not reached"));
            } else {
                figures << ratioFigure(name, pair, RatioTarget);
            }
        }
    }
    {
        const InFolder inFolder(raster.folder.path());
        if (!document.load(raster.pdfPath, Bench::bookPassword().toLatin1())) {
            return figures << failure(QStringLiteral("raster-heavy book"),
                                      QStringLiteral("not opened"));
        }
        std::unique_ptr<Poppler::Document> bare = openBare(raster.pdfPath);
        PdfView view(nullptr);
        view.resize(ViewWidth, ViewHeight);
        view.loadPages();
        if (!bare || view.sceneCount <= 1) {
            return figures << failure(QStringLiteral("raster-heavy book"),
                                      QStringLiteral("no pages"));
        }
        // The generator puts its page-filling picture on the second page.
        turn(view, bare.get(), 1, QStringLiteral("page turn, page with a large picture"));
    }
    return figures;
}

QList<Figure> run()
{
    const std::unique_ptr<Book> big = makeBook({QStringLiteral("--pages"), QStringLiteral("300")});
    const std::unique_ptr<Book> sample = makeBook({});
    const std::unique_ptr<Book> raster = makeBook({QStringLiteral("--raster-heavy")});
    if (!big->ok || !sample->ok || !raster->ok) {
        return {failure(QStringLiteral("pages"), QStringLiteral("could not make the books"))};
    }
    // Memory first, before the large zoom pictures of the other figures raise the process's peak.
    QList<Figure> figures = memoryAndOpening(*big);
    figures += turnsAndZooms(*sample, *raster);
    return figures;
}

const BenchRegistration registration("pages", &run);

} // namespace
