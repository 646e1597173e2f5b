// The media viewer, each figure beside the bare work it cannot do without: a 12-megapixel JPEG and
// the first page of a 50-page PDF on screen from the press (bare: the decode at screen size, the
// load and render of that page), a 12-megapixel PNG against its bare decode, a video's first frame,
// the GUI thread's longest stall while a 1080p video plays and while a large picture decodes (and
// the same for a 4K video and a 4K screen's picture, stated), and the memory that closing the viewer
// gives back.
//     boardbook_bench media

#include "benchtable.h"

#include "base/outsidefile.h"
#include "display/pdfdocument.h"
#include "display/pdfpage.h"
#include "media/linkopener.h"
#include "media/mediapane.h"
#include "media/mediaviewer.h"
#include "media/picturepane.h"
#include "media/playerpane.h"
#include "media/soundoutput.h"
#include "media/videosurface.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace {

Figure failure(const QString &name, const QString &why)
{
    return {name, why, QString(), false};
}

// A photograph-like picture: smooth colour fields with fine noise, so that neither format finds it
// trivially small.
QImage photo(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const int noise = int(random.bounded(24));
            line[x] = qRgb((x * 255 / size.width() + noise) & 255,
                           (y * 255 / size.height() + noise) & 255, (x + y + noise) & 255);
        }
    }
    return image;
}

bool writePdf(const QString &path, int pages)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter(&writer);
    if (!painter.isActive()) {
        return false;
    }
    QFont font = painter.font();
    font.setPointSize(14);
    painter.setFont(font);
    for (int page = 0; page < pages; ++page) {
        if (page > 0) {
            writer.newPage();
        }
        for (int line = 0; line < 40; ++line) {
            painter.drawText(400, 400 + line * 320,
                             QStringLiteral("Sayfa %1, satır %2: Bir alıştırma metni, ölçmek için.")
                                 .arg(page + 1)
                                 .arg(line + 1));
        }
        painter.fillRect(QRect(400, 13500, 4000, 800), QColor(40, 120, 200));
    }
    return true;
}

bool makeVideo(const QString &path, const QString &size, int seconds)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y"),
                  QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                  QStringLiteral("testsrc2=size=%1:rate=25").arg(size), QStringLiteral("-f"),
                  QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("sine"),
                  QStringLiteral("-t"), QString::number(seconds), QStringLiteral("-c:v"),
                  QStringLiteral("libx264"), QStringLiteral("-preset"), QStringLiteral("ultrafast"),
                  QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), QStringLiteral("-c:a"),
                  QStringLiteral("aac"), path});
    return ffmpeg.waitForFinished(300000) && ffmpeg.exitCode() == 0;
}

// Runs the event loop until done() or the timeout; false on the timeout. It sleeps between events,
// so that the GUI thread leaves the workers their cores as a teacher's idle window does.
bool waitFor(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    QTimer wake;
    wake.start(5);
    while (!done()) {
        if (clock.elapsed() > timeoutMs) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// The longest gap between two ticks of a 1 ms timer on the GUI thread over the time given.
double longestStallMs(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.nsecsElapsed();
    qint64 longest = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    ticker.start();
    loop.exec();
    return double(longest) / 1e6;
}

struct Host
{
    explicit Host(const QSize &size)
    {
        widget.resize(size);
        widget.show();
        waitFor([this] { return widget.isVisible(); }, 2000);
    }
    QWidget widget;
};

// From the press to the file painted: the viewer opened, the pane's shown(), then one paint.
double openToScreenNs(Host &host, const QString &path, QPointer<MediaViewer> *opened)
{
    QElapsedTimer clock;
    clock.start();
    LinkOpener::open(QUrl::fromLocalFile(path), LinkOpener::Source::Book, &host.widget);
    QPointer<MediaViewer> viewer = MediaViewer::inFront(&host.widget);
    if (!viewer) {
        return -1;
    }
    bool shown = false;
    QObject::connect(viewer->pane, &MediaPane::shown, [&shown] { shown = true; });
    if (!waitFor([&] { return shown || !viewer; }, 20000) || !viewer) {
        return -1;
    }
    viewer->pane->repaint();
    const double ns = double(clock.nsecsElapsed());
    if (opened) {
        *opened = viewer;
    }
    return ns;
}

void closeViewer(Host &host)
{
    if (MediaViewer *viewer = MediaViewer::inFront(&host.widget)) {
        viewer->closeViewer();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

QList<Figure> run()
{
    QList<Figure> figures;
    QTemporaryDir folder;
    const QString previous = QDir::currentPath();
    if (!folder.isValid() || !QDir(folder.path()).mkpath(QStringLiteral("data"))
        || !QDir::setCurrent(folder.path())) {
        return {failure(QStringLiteral("media"), QStringLiteral("no book folder"))};
    }
    const QString data = folder.path() + QStringLiteral("/data/");
    const QImage picture = photo(QSize(4000, 3000));
    if (!picture.save(data + QStringLiteral("photo.jpg"), "JPEG", 90)
        || !picture.save(data + QStringLiteral("photo.png")) || !writePdf(data + QStringLiteral("sheets.pdf"), 50)
        || !makeVideo(data + QStringLiteral("film.mp4"), QStringLiteral("1920x1080"), 6)
        || !makeVideo(data + QStringLiteral("film4k.mp4"), QStringLiteral("3840x2160"), 6)) {
        QDir::setCurrent(previous);
        return {failure(QStringLiteral("media"), QStringLiteral("could not make the media files"))};
    }
    // The classroom computer's sound output is not what is measured.
    SoundOutput::setCheck([] { return true; });
    const QSize screen(1920, 1080);
    Host host(screen);
    const int runs = 5;

    // A picture: the program's open-to-screen against the bare decode at the pane's size, taken
    // in turns so that both meet the same machine.
    for (const char *name : {"photo.jpg", "photo.png"}) {
        const QString path = data + QLatin1String(name);
        std::vector<double> program;
        std::vector<double> bare;
        for (int i = 0; i < runs; ++i) {
            QPointer<MediaViewer> viewer;
            program.push_back(openToScreenNs(host, path, &viewer));
            const QSize paneSize = viewer ? viewer->pane->size() : screen;
            closeViewer(host);
            bare.push_back(Bench::medianNs(1, [&] {
                OutsideFile::readImage(path, PicturePane::MaximumBytes,
                                       QSize(PicturePane::MaximumSide, PicturePane::MaximumSide),
                                       nullptr, paneSize);
            }));
        }
        const double shown = Bench::median(program);
        const double bareDecode = Bench::median(bare);
        const QString label = QStringLiteral("12-megapixel %1 on screen from the press")
                                  .arg(QString::fromLatin1(name).mid(6).toUpper());
        const bool jpeg = QLatin1String(name) == QLatin1String("photo.jpg");
        if (jpeg) {
            figures << Figure{label, Bench::formatMs(shown), QStringLiteral("≤ 100 ms"),
                              shown > 0 && shown <= 100e6};
        }
        // The JPEG has its own target; every other picture is held to its decode.
        const double ratio = shown / std::max(1.0, bareDecode);
        figures << Figure{label + QStringLiteral(", against its bare decode"),
                          QStringLiteral("%1 (%2 against %3)")
                              .arg(ratio, 0, 'f', 2)
                              .arg(Bench::formatMs(shown), Bench::formatMs(bareDecode)),
                          jpeg ? QStringLiteral("stated") : QStringLiteral("≤ 1.2 × bare"),
                          jpeg || ratio <= 1.2};
    }

    // The first page of a 50-page PDF, against poppler's load and render of it at the same size.
    {
        const QString path = data + QStringLiteral("sheets.pdf");
        std::vector<double> program;
        QSize paneSize;
        for (int i = 0; i < runs; ++i) {
            QPointer<MediaViewer> viewer;
            program.push_back(openToScreenNs(host, path, &viewer));
            if (viewer) {
                paneSize = viewer->pane->size();
            }
            closeViewer(host);
        }
        const double bare = Bench::medianNs(runs, [&] {
            const std::unique_ptr<PdfDocument> document = PdfDocument::openSeparate(path);
            const std::unique_ptr<PdfPage> page = document ? document->page(0) : nullptr;
            if (page) {
                const QSizeF points = page->pageSize();
                const double scale = std::min(paneSize.width() / points.width(),
                                              paneSize.height() / points.height());
                page->renderToImage(72 * scale, 72 * scale);
            }
        });
        const double shown = Bench::median(program);
        figures << Figure{QStringLiteral("first page of a 50-page PDF on screen from the press"),
                          Bench::formatMs(shown), QStringLiteral("≤ 100 ms"),
                          shown > 0 && shown <= 100e6};
        const double ratio = shown / std::max(1.0, bare);
        figures << Figure{QStringLiteral("first page of a 50-page PDF, against its bare load and "
                                         "render"),
                          QStringLiteral("%1 (%2 against %3)")
                              .arg(ratio, 0, 'f', 2)
                              .arg(Bench::formatMs(shown), Bench::formatMs(bare)),
                          QStringLiteral("stated"), true};
    }

    // Video: the first frame, then the longest stall while it plays.
    for (const auto &[name, size, stated] :
         {std::make_tuple("film.mp4", screen, false),
          std::make_tuple("film4k.mp4", QSize(3840, 2160), true)}) {
        Host videoHost(size);
        std::vector<double> first;
        for (int i = 0; i < 3; ++i) {
            first.push_back(openToScreenNs(videoHost, data + QLatin1String(name), nullptr));
            closeViewer(videoHost);
        }
        const double firstFrame = Bench::median(first);
        const QString label = stated ? QStringLiteral("4K video at 3840 × 2160")
                                     : QStringLiteral("1080p video at 1920 × 1080");
        figures << Figure{label + QStringLiteral(": first frame from the press"),
                          Bench::formatMs(firstFrame),
                          stated ? QStringLiteral("stated") : QStringLiteral("≤ 500 ms"),
                          stated || (firstFrame > 0 && firstFrame <= 500e6)};
        QPointer<MediaViewer> viewer;
        openToScreenNs(videoHost, data + QLatin1String(name), &viewer);
        auto *player = viewer ? qobject_cast<PlayerPane *>(viewer->pane) : nullptr;
        const int before = player ? player->surface->framesPresented() : 0;
        const double stall = player ? longestStallMs(3000) : -1;
        const int frames = player ? player->surface->framesPresented() - before : 0;
        figures << Figure{label + QStringLiteral(": longest GUI stall while it plays"),
                          QStringLiteral("%1 ms (%2 frames in 3 s)").arg(stall, 0, 'f', 1).arg(frames),
                          stated ? QStringLiteral("stated") : QStringLiteral("≤ 16 ms"),
                          stated || (stall >= 0 && stall <= 16 && frames > 0)};
        closeViewer(videoHost);
    }

    // The GUI thread while a large picture decodes on the worker.
    for (const char *name : {"photo.jpg", "photo.png"}) {
        QElapsedTimer clock;
        clock.start();
        LinkOpener::open(QUrl::fromLocalFile(data + QLatin1String(name)), LinkOpener::Source::Book,
                         &host.widget);
        const double stall = longestStallMs(1500);
        closeViewer(host);
        figures << Figure{QStringLiteral("longest GUI stall while a 12-megapixel %1 decodes")
                              .arg(QString::fromLatin1(name).mid(6).toUpper()),
                          QStringLiteral("%1 ms").arg(stall, 0, 'f', 1), QStringLiteral("≤ 16 ms"),
                          stall <= 16};
    }

    // The same 12-megapixel JPEG on a 4K board: decoded at twice the size in each direction.
    {
        Host bigHost(QSize(3840, 2160));
        const QString path = data + QStringLiteral("photo.jpg");
        std::vector<double> program;
        for (int i = 0; i < runs; ++i) {
            program.push_back(openToScreenNs(bigHost, path, nullptr));
            closeViewer(bigHost);
        }
        figures << Figure{QStringLiteral("12-megapixel JPG on a 3840 × 2160 screen from the press"),
                          Bench::formatMs(Bench::median(program)), QStringLiteral("stated"), true};
        LinkOpener::open(QUrl::fromLocalFile(path), LinkOpener::Source::Book, &bigHost.widget);
        const double stall = longestStallMs(1500);
        closeViewer(bigHost);
        figures << Figure{QStringLiteral("longest GUI stall while it decodes at 3840 × 2160"),
                          QStringLiteral("%1 ms").arg(stall, 0, 'f', 1), QStringLiteral("stated"),
                          true};
    }

    // Memory: what the viewer takes while open is given back when it closes.
    {
        closeViewer(host);
        const long before = Bench::residentKb();
        long open = 0;
        for (int i = 0; i < 3; ++i) {
            QPointer<MediaViewer> viewer;
            openToScreenNs(host, data + QStringLiteral("film.mp4"), &viewer);
            longestStallMs(500);
            openToScreenNs(host, data + QStringLiteral("photo.png"), &viewer);
            open = std::max(open, Bench::residentKb());
            closeViewer(host);
        }
        // The viewer hands its memory back half a second after it closed.
        longestStallMs(800);
        const long after = Bench::residentKb();
        figures << Figure{QStringLiteral("memory after three videos and pictures closed, above "
                                         "before (while open: +%1 kB)")
                              .arg(open - before),
                          QStringLiteral("%1 kB").arg(after - before), QStringLiteral("≤ 20000 kB"),
                          after - before <= 20000};
    }
    SoundOutput::setCheck({});
    QDir::setCurrent(previous);
    return figures;
}

const BenchRegistration registration("media", &run);

} // namespace
