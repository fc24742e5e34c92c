#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/gravewick-solve/stage_trial.h"

/// Runs trials on worker threads, each trial in its own Runtime with the worker's own save
/// folder. Results are handed over in the order of the requests, whatever the number of
/// workers, so what is decided from them does not depend on it.
class TrialPool {
public:
    /// `scratch` is a folder the pool owns: one save folder per worker is made inside it.
    TrialPool(int jobs, TrialSetup setup, std::string scratch);
    ~TrialPool();
    TrialPool(const TrialPool&) = delete;
    TrialPool& operator=(const TrialPool&) = delete;

    /// Plays the requests and hands each result to `take` in request order until `take`
    /// returns false or all are taken. Workers play a little ahead of what was taken; what
    /// they played beyond the stop is dropped.
    using Take = std::function<bool(size_t index, TrialResult&& result)>;
    void Run(const SolverStage& stage, const std::vector<std::vector<SolverThrow>>& requests,
             const Take& take);

    int jobs() const { return jobs_; }
    long trialsRun() const { return trials_; }

private:
    int jobs_;
    TrialSetup setup_;
    std::string scratch_;
    long trials_ = 0;
};
