#pragma once

// A render for the render service's tests that holds its worker until the test releases it or the
// service aborts it, records what started, finished and was aborted, and then renders with the
// library, so the pictures are real.

#include "display/pdfpage.h"
#include "display/renderrequest.h"

#include <QImage>
#include <QRect>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

class RenderGate
{
public:
    QImage render(const PdfPage &page, const RenderRequest &request, const QRect &rect,
                  const std::function<bool()> &shouldAbort)
    {
        {
            std::unique_lock<std::mutex> locker(mutex);
            startedRequests.push_back(request);
            const bool held = heldPriority < 0 || request.priority == heldPriority;
            while (held && !released && !shouldAbort()) {
                changed.wait_for(locker, std::chrono::milliseconds(1));
            }
            if (shouldAbort()) {
                abortedRequests.push_back(request);
                return QImage();
            }
        }
        QImage image =
            page.renderToImage(request.xres, request.yres, request.rotation, rect, shouldAbort);
        const std::lock_guard<std::mutex> locker(mutex);
        completedRequests.push_back(request);
        return image;
    }

    // A function for RenderService::setRenderFunction; the gate must outlive its use.
    std::function<QImage(const PdfPage &, const RenderRequest &, const QRect &,
                         const std::function<bool()> &)>
    function()
    {
        return [this](const PdfPage &page, const RenderRequest &request, const QRect &rect,
                      const std::function<bool()> &shouldAbort) {
            return render(page, request, rect, shouldAbort);
        };
    }

    // Holds only the requests of this priority; the others render at once. Without it every
    // request is held, and a machine with few workers may have all of them held by others.
    void holdOnly(int priority)
    {
        const std::lock_guard<std::mutex> locker(mutex);
        heldPriority = priority;
    }

    void release()
    {
        const std::lock_guard<std::mutex> locker(mutex);
        released = true;
        changed.notify_all();
    }

    std::vector<RenderRequest> started()
    {
        const std::lock_guard<std::mutex> locker(mutex);
        return startedRequests;
    }

    std::vector<RenderRequest> completed()
    {
        const std::lock_guard<std::mutex> locker(mutex);
        return completedRequests;
    }

    std::vector<RenderRequest> aborted()
    {
        const std::lock_guard<std::mutex> locker(mutex);
        return abortedRequests;
    }

    static std::vector<int> pages(const std::vector<RenderRequest> &requests)
    {
        std::vector<int> numbers;
        for (const RenderRequest &r : requests) {
            numbers.push_back(r.page);
        }
        return numbers;
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    bool released = false;
    int heldPriority = -1;
    std::vector<RenderRequest> startedRequests;
    std::vector<RenderRequest> completedRequests;
    std::vector<RenderRequest> abortedRequests;
};
