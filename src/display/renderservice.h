#pragma once

#include "display/renderqueue.h"
#include "display/renderrequest.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QRect>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class PdfPage;
class RenderWorker;

// Renders the book's pages on worker threads, each with its own instance of the document, and hands
// the pictures back to the GUI thread through the rendered signal. The GUI thread only queues and
// cancels requests and never waits for a render: a cancelled render is stopped through the
// library's abort callback and its picture thrown away. A region is rendered a little larger and cut
// back, so that tiles put together equal the whole page. The views share the one instance().
class RenderService : public QObject
{
    Q_OBJECT

public:
    // Renders rect (null: the whole page) of the page for the request; asks shouldAbort now and then.
    using RenderFunction =
        std::function<QImage(const PdfPage &page, const RenderRequest &request, const QRect &rect,
                             const std::function<bool()> &shouldAbort)>;

    explicit RenderService(int workerCount, QObject *parent);
    // Stops the workers: what runs is aborted, and each thread is joined.
    ~RenderService() override;

    // The service of the process, made on first use on the GUI thread and stopped with the
    // application object; null without one.
    static RenderService *instance();
    // Two workers at least, so a page and its tiles share the machine, and at most four, since each
    // worker holds a document of its own.
    static int defaultWorkerCount();

    // Queues a request; the same work already waiting or running is not queued twice.
    void render(const RenderRequest &request);
    // Drops every request of the owner, waiting or running; none of them will be delivered.
    void cancel(const void *owner);
    void cancelIf(const std::function<bool(const RenderRequest &)> &match);
    // Nothing is waiting, rendering or on its way to the GUI thread.
    bool isIdle() const;
    int workerCount() const;

    // Replaces the library render, for tests and measurements (a render that blocks until released,
    // or one that counts). Null restores the library render.
    void setRenderFunction(RenderFunction function);
    RenderFunction renderFunction() const;

signals:
    // On the GUI thread. A null image means the page could not be rendered.
    void rendered(const RenderRequest &request, const QImage &image);

private:
    void deliverResults();

    RenderQueue queue;
    std::vector<std::unique_ptr<RenderWorker>> workers;
    mutable std::mutex functionMutex;
    RenderFunction function;
};
