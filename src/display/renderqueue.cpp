/*
 * Moves each request through three lists under one mutex: waiting until a worker takes it, running
 * while it renders, then results until the GUI thread collects them. Workers alternate take() and
 * finish(), sleeping on the condition variable while nothing waits. A stop is final, as nothing
 * here resets stopping.
 */
#include "display/renderqueue.h"

#include <algorithm>

bool RenderQueue::push(const RenderRequest &request)
{
    const std::lock_guard<std::mutex> locker(mutex);
    if (stopping) {
        return false;
    }
    for (const std::shared_ptr<RenderJob> &job : waiting) {
        if (job->request.sameWork(request)) {
            // A job waiting at 5 that is asked for again at 2 moves up to 2; a later request at 7
            // leaves it there.
            job->request.priority = std::min(job->request.priority, request.priority);
            return false;
        }
    }
    // A cancelled job will deliver nothing, so it must not block a new request for the same
    // picture.
    for (const std::shared_ptr<RenderJob> &job : running) {
        if (!job->cancelled && job->request.sameWork(request)) {
            return false;
        }
    }
    auto job = std::make_shared<RenderJob>();
    job->request = request;
    job->sequence = nextSequence++;
    waiting.push_back(std::move(job));
    wake.notify_one();
    return true;
}

std::shared_ptr<RenderJob> RenderQueue::take()
{
    std::unique_lock<std::mutex> locker(mutex);
    wake.wait(locker, [this] { return stopping || !waiting.empty(); });
    if (stopping) {
        return nullptr;
    }
    // The best priority first, and among equals the oldest request.
    const auto next = std::min_element(
        waiting.begin(), waiting.end(),
        [](const std::shared_ptr<RenderJob> &a, const std::shared_ptr<RenderJob> &b) {
            return a->request.priority != b->request.priority
                       ? a->request.priority < b->request.priority
                       : a->sequence < b->sequence;
        });
    // The pointer is copied before erase() invalidates the iterator.
    std::shared_ptr<RenderJob> job = *next;
    waiting.erase(next);
    running.push_back(job);
    return job;
}

bool RenderQueue::finish(const std::shared_ptr<RenderJob> &job, QImage image)
{
    const std::lock_guard<std::mutex> locker(mutex);
    running.erase(std::remove(running.begin(), running.end(), job), running.end());
    if (job->cancelled || stopping) {
        return false;
    }
    // Only the first result of a batch asks for a notification; takeResults() empties the list, so
    // the next finish() asks again.
    const bool first = results.empty();
    results.push_back({job, std::move(image)});
    return first;
}

std::vector<RenderQueue::Result> RenderQueue::takeResults()
{
    const std::lock_guard<std::mutex> locker(mutex);
    std::vector<Result> taken;
    taken.swap(results);
    return taken;
}

void RenderQueue::cancel(const std::function<bool(const RenderRequest &)> &match)
{
    const std::lock_guard<std::mutex> locker(mutex);
    waiting.erase(std::remove_if(waiting.begin(), waiting.end(),
                                 [&match](const std::shared_ptr<RenderJob> &job) {
                                     return match(job->request);
                                 }),
                  waiting.end());
    for (const std::shared_ptr<RenderJob> &job : running) {
        if (match(job->request)) {
            // The job stays in running until its worker calls finish(), so isIdle() remains false
            // until then.
            job->cancelled = true;
        }
    }
    results.erase(
        std::remove_if(results.begin(), results.end(),
                       [&match](const Result &result) { return match(result.job->request); }),
        results.end());
}

void RenderQueue::stop()
{
    const std::lock_guard<std::mutex> locker(mutex);
    // Set under the mutex, so a worker that has just tested the wait condition cannot miss the
    // wake-up.
    stopping = true;
    waiting.clear();
    for (const std::shared_ptr<RenderJob> &job : running) {
        job->cancelled = true;
    }
    results.clear();
    wake.notify_all();
}

bool RenderQueue::isIdle() const
{
    const std::lock_guard<std::mutex> locker(mutex);
    return waiting.empty() && running.empty() && results.empty();
}
