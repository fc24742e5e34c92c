#pragma once

#include <vector>

#include "app/runtime_setup.h"

/// The IDs of the stage table's rows, in table order, read with the game's own table loading.
/// Throws std::runtime_error when the tables cannot be loaded.
std::vector<int> ShippedStageIds(const Gravewick::RuntimeSetup& setup);
