#pragma once

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tools/gravewick-solve/stage_trial.h"
#include "tools/gravewick-solve/throw_drag.h"

class TrialPool;

/// How hard the search tries. Every budget counts trials, never time, so the answer does not
/// depend on the machine or the number of workers.
struct SearchOptions {
    /// Stop at the first clearing sequence; otherwise keep looking, at the same number of
    /// projectiles, for sequences that achieve more missions.
    bool firstClear = false;
    int missionTrials = 400;  ///< further trials spent on missions after the first clear
    int depthTrials = 2400;   ///< trials per number of projectiles on the coarse grid
    int refineTrials = 400;   ///< trials on fine grids around the closest misses
    int beam = 6;             ///< partial sequences carried to the next projectile
    int maxProjectiles = 4;
    /// Throws to try first: when they clear the stage they are the answer, unsearched.
    std::optional<std::vector<SolverThrow>> known;
};

/// The answer for one stage.
struct StageSolution {
    SolverStage stage;
    std::string refusal;  ///< the stage could not be played (a refused map); nothing else holds
    bool clearable = false;
    int fewestProjectiles = -1;
    std::vector<SolverThrow> throws;  ///< the chosen clearing sequence
    std::array<bool, 3> missions{};   ///< what that sequence achieves
    bool missionRow = false;
    std::string script;  ///< that sequence as an input script
    long trials = 0;
    /// The trials whose results the search took, by what it spent them on, in order
    /// ("1 grid" is the coarse grid of first throws, "1 fine" its refinement, …).
    std::vector<std::pair<std::string, long>> spent;
    double seconds = 0;  ///< wall time of the solve (reported, never decided on)
};

/// Searches the throws that clear `stage`: no throw, then one, two, … projectiles, each
/// throw on a grid of projectile, angle and power (tried closest to what stands in the
/// stage first), refined around the closest misses, the most promising partial sequences
/// carried on to the next throw.
StageSolution SolveStage(const SolverStage& stage, TrialPool& pool, const SearchOptions& options);
