#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

/// One background thread running jobs in the order given, and the way back: jobs post their
/// results, which run on the thread that calls RunPosted() (the main thread). Destroying the
/// queue waits for the running job and drops the rest.
class WorkQueue {
public:
    WorkQueue();
    ~WorkQueue();
    WorkQueue(const WorkQueue&) = delete;
    WorkQueue& operator=(const WorkQueue&) = delete;

    void Run(std::function<void()> job);
    /// Any thread: queues `result` for the next RunPosted().
    void Post(std::function<void()> result);
    /// Main thread: runs the posted results; returns how many ran.
    size_t RunPosted();
    /// Main thread: blocks until every job given so far has run.
    void WaitIdle();
    /// Set once the queue is being destroyed; long jobs watch it to end early.
    const std::atomic<bool>& stopping() const { return stop_; }

private:
    void Loop();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    bool busy_ = false;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::function<void()>> posted_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace engine
