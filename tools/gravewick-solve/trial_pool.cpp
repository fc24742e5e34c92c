#include "tools/gravewick-solve/trial_pool.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <filesystem>
#include <thread>

TrialPool::TrialPool(int jobs, TrialSetup setup, std::string scratch)
    : jobs_(std::max(1, jobs)), setup_(std::move(setup)), scratch_(std::move(scratch)) {
    std::filesystem::create_directories(scratch_);
}

TrialPool::~TrialPool() {
    std::error_code ec;
    std::filesystem::remove_all(scratch_, ec);
}

std::vector<TrialResult> TrialPool::Run(const SolverStage& stage,
                                        const std::vector<std::vector<SolverThrow>>& requests) {
    std::vector<TrialResult> results(requests.size());
    std::atomic<size_t> next{0};
    auto work = [&](int worker) {
        TrialSetup setup = setup_;
        setup.runtime.dataDir =
            (std::filesystem::path(scratch_) / ("worker-" + std::to_string(worker))).string();
        for (size_t i = next++; i < requests.size(); i = next++) {
            try {
                results[i] = RunTrial(stage, requests[i], setup);
            } catch (const std::exception& e) {
                // A trial that throws is a fault of the stage or the game; it is reported.
                results[i] = TrialResult{};
                results[i].refusal = std::string("the play failed: ") + e.what();
            }
        }
    };
    const int n = static_cast<int>(std::min<size_t>(static_cast<size_t>(jobs_), requests.size()));
    if (n <= 1) {
        work(0);
    } else {
        std::vector<std::thread> workers;
        for (int w = 0; w < n; ++w)
            workers.emplace_back(work, w);
        for (auto& t : workers)
            t.join();
    }
    trials_ += static_cast<long>(requests.size());
    return results;
}
