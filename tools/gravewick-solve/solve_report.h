#pragma once

#include <string>

#include "tools/gravewick-solve/stage_search.h"

/// One line of JSON: stage (null for a map file, which comes as "map"), clearable,
/// fewestProjectiles (null when not clearable), throws [{projectile, angle, power}],
/// missions (the mission numbers 0..2 achieved), trials; "error" for a stage not played.
std::string SolutionJson(const StageSolution& solution);
/// One line a person reads.
std::string SolutionText(const StageSolution& solution);
/// The input script of the solution, with a header saying how to play it.
std::string SolutionScript(const StageSolution& solution);
