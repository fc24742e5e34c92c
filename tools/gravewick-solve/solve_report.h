#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/gravewick-solve/stage_search.h"

/// One line of JSON: stage (null for a map file, which comes as "map"), clearable,
/// fewestProjectiles (null when not clearable), throws [{projectile, angle, power}],
/// missions (the mission numbers 0..2 achieved); each throw also carries its drag exactly,
/// "pull" [x, y] in screen pixels and "wait" in frames, so a line can be read back (ReadKnown);
/// "error" for a stage not played. The same stage gives the same line whatever the number of
/// workers.
std::string SolutionJson(const StageSolution& solution);
/// One line a person reads (then the throws), ending in what the solve cost.
std::string SolutionText(const StageSolution& solution);
/// What the solve cost: "N trials in S s (n no throw, n 1 grid, …)".
std::string SolutionCost(const StageSolution& solution);
/// The input script of the solution, with a header saying how to play it.
std::string SolutionScript(const StageSolution& solution);

/// Known solutions: the JSON lines SolutionJson writes, as the throws of each stage (by
/// stage ID, or by map file name for a map). Throws std::runtime_error naming the file and
/// line of anything it cannot read.
struct KnownThrows {
    std::optional<int> stage;
    std::string mapPath;
    std::vector<SolverThrow> throws;
};
std::vector<KnownThrows> ReadKnown(const std::string& path);
