#pragma once

#include "display/renderrequest.h"

#include <QImage>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// One request on its way through the workers. cancelled is set by the GUI thread and read by the
// worker's abort callback, so a render nobody wants any more stops early.
struct RenderJob
{
    RenderRequest request;
    quint64 sequence = 0;
    std::atomic<bool> cancelled{false};
};

// The requests waiting for a worker, the ones being rendered, and the finished pictures on their
// way back to the GUI thread. Standard mutexes, so that thread checkers see every hand-over.
class RenderQueue
{
public:
    struct Result
    {
        std::shared_ptr<RenderJob> job;
        QImage image;
    };

    // False when the same work is already waiting (it then takes the better priority) or running.
    bool push(const RenderRequest &request);
    // Blocks until a job can start; null once the queue stops. The job counts as running.
    std::shared_ptr<RenderJob> take();
    // The worker is done with a job; its picture waits for the GUI thread unless it was cancelled.
    // Returns true when the GUI thread should be told that results wait.
    bool finish(const std::shared_ptr<RenderJob> &job, QImage image);
    std::vector<Result> takeResults();
    // Waiting jobs that match are dropped, running ones aborted, finished ones not delivered.
    void cancel(const std::function<bool(const RenderRequest &)> &match);
    // Wakes every worker for good and aborts what runs.
    void stop();
    // Nothing waits, runs or is on its way back.
    bool isIdle() const;

private:
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::vector<std::shared_ptr<RenderJob>> waiting;
    std::vector<std::shared_ptr<RenderJob>> running;
    std::vector<Result> results;
    quint64 nextSequence = 0;
    bool stopping = false;
};
