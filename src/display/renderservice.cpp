#include "display/renderservice.h"

#include "display/pdfdocument.h"
#include "display/pdfpage.h"
#include "display/tilegrid.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

#ifdef Q_OS_LINUX
#include <sched.h>
#endif
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <memory>
#include <thread>

namespace {

QImage renderWithLibrary(const PdfPage &page, const RenderRequest &request, const QRect &rect,
                         const std::function<bool()> &shouldAbort)
{
    return page.renderToImage(request.xres, request.yres, request.rotation, rect, shouldAbort);
}

// The part of an image as an image of its own without copying its pixels: the part reads the
// rendered image's memory, which it keeps alive. A copy would briefly hold a second picture.
QImage cropped(const QImage &image, const QRect &part)
{
    const QRect inside = part & image.rect();
    if (inside != part || image.depth() % 8 != 0) {
        return image.copy(part);
    }
    auto *kept = new QImage(image);
    const uchar *bits = kept->constBits() + qsizetype(part.y()) * kept->bytesPerLine()
                        + part.x() * (kept->depth() / 8);
    return QImage(
        bits, part.width(), part.height(), kept->bytesPerLine(), kept->format(),
        [](void *held) { delete static_cast<QImage *>(held); }, kept);
}

} // namespace

// One worker thread. Its document instance is made, used and destroyed on this thread only. A
// standard thread, so that thread checkers see the join.
class RenderWorker
{
public:
    RenderWorker(RenderQueue &queue, RenderService *service, std::function<void()> notify)
        : queue(queue), service(service), notify(std::move(notify)), thread([this] { run(); })
    {
    }

    ~RenderWorker() { thread.join(); }

private:
    void run()
    {
        while (std::shared_ptr<RenderJob> job = queue.take()) {
            QImage image = render(*job);
            if (queue.finish(job, std::move(image))) {
                notify();
            }
        }
        document.reset();
    }

    QImage render(const RenderJob &job)
    {
        const PdfDocument &shared = PdfDocument::instance();
        if (!document || documentSerial != shared.loadSerial()) {
            document.reset();
            document = shared.openInstance(&documentSerial);
        }
        const RenderRequest &request = job.request;
        const std::unique_ptr<PdfPage> page = document ? document->page(request.page) : nullptr;
        if (!page) {
            return QImage();
        }
        const std::function<bool()> shouldAbort = [&job] { return job.cancelled.load(); };
        const RenderService::RenderFunction function = service->renderFunction();
        if (request.region.isNull()) {
            return function(*page, request, QRect(), shouldAbort);
        }
        const QSize pixels =
            TileGrid::pagePixels(page->pageSize(), request.xres, request.yres, request.rotation);
        // On a turned page the library samples pictures differently in a clipped render, whatever
        // the overlap: such a region is cut from the whole page, slower but the same picture.
        const bool turned = request.rotation != 0 || page->isTurned();
        const QRect rect =
            turned ? QRect(QPoint(0, 0), pixels) : TileGrid::renderedRect(request.region, pixels);
        if (rect.isEmpty() || !rect.intersects(request.region)) {
            return QImage();
        }
        const QImage image = function(*page, request, turned ? QRect() : rect, shouldAbort);
        if (image.isNull() || job.cancelled) {
            return QImage();
        }
        return cropped(image, request.region.translated(-rect.topLeft()));
    }

    RenderQueue &queue;
    RenderService *service;
    std::function<void()> notify;
    std::unique_ptr<PdfDocument> document;
    int documentSerial = -1;
    // Last, so that everything run() uses exists when the thread starts.
    std::thread thread;
};

RenderService::RenderService(int workerCount, QObject *parent) : QObject(parent)
{
    qRegisterMetaType<RenderRequest>();
#ifdef __GLIBC__
    // Pictures of megabytes come and go on every worker with each turn and zoom step, and the
    // allocator keeps a pool for each thread that never gives its high mark back: with four workers
    // the memory crept up page by page. Two pools shared by all threads reuse what another freed.
    // (Handing every picture back to the system instead costs the GUI thread fresh pages at each
    // zoom step.)
    mallopt(M_ARENA_MAX, 2);
#endif
    // The workers only post a call; the results themselves cross under the queue's mutex.
    const auto notify = [this] {
        QMetaObject::invokeMethod(
            this, [this] { deliverResults(); }, Qt::QueuedConnection);
    };
    for (int i = 0; i < std::max(1, workerCount); ++i) {
        workers.push_back(std::make_unique<RenderWorker>(queue, this, notify));
    }
}

RenderService::~RenderService()
{
    queue.stop();
    // Each worker's destructor joins its thread.
    workers.clear();
}

RenderService *RenderService::instance()
{
    static QPointer<RenderService> shared;
    if (!shared && QCoreApplication::instance()) {
        shared = new RenderService(defaultWorkerCount(), QCoreApplication::instance());
        // Stopped while the application object still stands, before anything a worker touches goes.
        qAddPostRoutine([] { delete shared.data(); });
    }
    return shared.data();
}

int RenderService::defaultWorkerCount()
{
    int cores = QThread::idealThreadCount();
#ifdef Q_OS_LINUX
    // The cores this process may run on, which a classroom computer or a test run may restrict.
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0) {
        cores = CPU_COUNT(&allowed);
    }
#endif
    return qBound(2, cores - 1, 4);
}

void RenderService::render(const RenderRequest &request)
{
    queue.push(request);
}

void RenderService::cancel(const void *owner)
{
    queue.cancel([owner](const RenderRequest &request) { return request.owner == owner; });
}

void RenderService::cancelIf(const std::function<bool(const RenderRequest &)> &match)
{
    queue.cancel(match);
}

bool RenderService::isIdle() const
{
    return queue.isIdle();
}

int RenderService::workerCount() const
{
    return int(workers.size());
}

void RenderService::setRenderFunction(RenderFunction replacement)
{
    const std::lock_guard<std::mutex> locker(functionMutex);
    function = std::move(replacement);
}

RenderService::RenderFunction RenderService::renderFunction() const
{
    const std::lock_guard<std::mutex> locker(functionMutex);
    return function ? function : RenderFunction(renderWithLibrary);
}

void RenderService::deliverResults()
{
    for (RenderQueue::Result &result : queue.takeResults()) {
        emit rendered(result.job->request, result.image);
    }
}
