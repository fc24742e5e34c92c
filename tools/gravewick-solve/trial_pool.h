#pragma once

#include <string>
#include <vector>

#include "tools/gravewick-solve/stage_trial.h"

/// Runs trials on worker threads, each trial in its own Runtime with the worker's own save
/// folder. Results come back in the order of the requests, whatever the number of workers.
class TrialPool {
public:
    /// `scratch` is a folder the pool owns: one save folder per worker is made inside it.
    TrialPool(int jobs, TrialSetup setup, std::string scratch);
    ~TrialPool();
    TrialPool(const TrialPool&) = delete;
    TrialPool& operator=(const TrialPool&) = delete;

    std::vector<TrialResult> Run(const SolverStage& stage,
                                 const std::vector<std::vector<SolverThrow>>& requests);
    int jobs() const { return jobs_; }
    long trialsRun() const { return trials_; }

private:
    int jobs_;
    TrialSetup setup_;
    std::string scratch_;
    long trials_ = 0;
};
