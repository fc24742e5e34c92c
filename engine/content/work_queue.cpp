/*
 * Runs jobs one at a time on a background thread and hands their results back to the thread that
 * calls RunPosted. One mutex guards both queues and the busy flag, while the jobs and results
 * themselves run without it.
 */
#include "engine/content/work_queue.h"

namespace engine {

WorkQueue::WorkQueue() : thread_([this] { Loop(); }) {}

WorkQueue::~WorkQueue() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    thread_.join();
}

void WorkQueue::Run(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void WorkQueue::Post(std::function<void()> result) {
    std::lock_guard lock(mutex_);
    posted_.push_back(std::move(result));
}

size_t WorkQueue::RunPosted() {
    std::vector<std::function<void()>> ready;
    {
        std::lock_guard lock(mutex_);
        // Swapping the list out lets a result call Post without deadlock; what it posts waits for
        // the next RunPosted.
        ready.swap(posted_);
    }
    for (auto& r : ready)
        r();
    return ready.size();
}

void WorkQueue::WaitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return stop_ || (jobs_.empty() && !busy_); });
}

void WorkQueue::Loop() {
    while (true) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            // The finished job is local to the loop body and already destroyed here, so WaitIdle
            // also waits for its captures to go.
            busy_ = false;
            if (jobs_.empty())
                idle_.notify_all();
            wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
            if (stop_) {
                idle_.notify_all();
                return;
            }
            job = std::move(jobs_.front());
            jobs_.pop_front();
            busy_ = true;
        }
        job();
    }
}

}  // namespace engine
