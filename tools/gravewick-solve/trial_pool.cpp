/*
 * Plays a list of throw sequences on worker threads and hands the results to the caller's thread
 * in request order. Workers claim requests by index and store each result in its slot, while the
 * calling thread waits for the next slot in turn. One mutex guards the slots and counters, and one
 * condition variable signals every change.
 */
#include "tools/gravewick-solve/trial_pool.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>

TrialPool::TrialPool(int jobs, TrialSetup setup, std::string scratch)
    : jobs_(std::max(1, jobs)), setup_(std::move(setup)), scratch_(std::move(scratch)) {
    std::filesystem::create_directories(scratch_);
}

TrialPool::~TrialPool() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(scratch_, ec);
}

namespace {

TrialResult Play(const SolverStage& stage, const std::vector<SolverThrow>& throws,
                 const TrialSetup& setup) {
    // An exception leaving a worker thread would end the whole program, so it becomes a refusal
    // here.
    try {
        return RunTrial(stage, throws, setup);
    } catch (const std::exception& e) {
        // A trial that throws is a fault of the stage or the game; it is reported as such.
        TrialResult failed;
        failed.refusal = std::string("the play failed: ") + e.what();
        return failed;
    }
}

}  // namespace

void TrialPool::Run(const SolverStage& stage, const std::vector<std::vector<SolverThrow>>& requests,
                    const Take& take) {
    // With 2 jobs this is 6: requests 0 to 5 may start at once, but 6 waits until result 0 is
    // taken. This bounds the finished results held in memory.
    const size_t ahead = static_cast<size_t>(jobs_) * 3;  // played beyond what was taken
    std::vector<std::optional<TrialResult>> results(requests.size());
    std::mutex mutex;
    std::condition_variable changed;
    size_t next = 0;   // the next request to hand to a worker
    size_t taken = 0;  // results taken so far
    bool stop = false;
    long played = 0;

    auto work = [&](int worker) {
        TrialSetup setup = setup_;
        setup.runtime.dataDir =
            (std::filesystem::path(scratch_) / ("worker-" + std::to_string(worker))).string();
        std::unique_lock lock(mutex);
        while (true) {
            changed.wait(lock,
                         [&] { return stop || next >= requests.size() || next < taken + ahead; });
            if (stop || next >= requests.size())
                return;
            const size_t i = next++;
            // The lock is dropped while playing, or trials would run one at a time.
            lock.unlock();
            TrialResult result = Play(stage, requests[i], setup);
            lock.lock();
            results[i] = std::move(result);
            ++played;
            changed.notify_all();
        }
    };
    std::vector<std::thread> workers;
    const size_t count = std::min(static_cast<size_t>(jobs_), requests.size());
    for (size_t w = 0; w < count; ++w)
        workers.emplace_back(work, static_cast<int>(w));
    {
        std::unique_lock lock(mutex);
        while (taken < requests.size() && !stop) {
            // Slots can fill out of order, so this waits for the one next in turn.
            changed.wait(lock, [&] { return results[taken].has_value(); });
            TrialResult result = std::move(*results[taken]);
            results[taken].reset();
            const size_t index = taken++;
            lock.unlock();
            const bool more = take(index, std::move(result));
            lock.lock();
            stop = !more;
            changed.notify_all();
        }
        // Releases workers still waiting for room, so that the joins below can finish; trials
        // already under way are played out first.
        stop = true;
        changed.notify_all();
    }
    for (auto& t : workers)
        t.join();
    // Added after the joins, and includes trials whose results were dropped.
    trials_ += played;
}
