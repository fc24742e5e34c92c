#pragma once

#include <array>
#include <optional>

#include "game/content/game_data_enums.h"
#include "game/save/stage_save_data.h"

namespace Gravewick {
struct MissionData;

/// What a clear is judged on, taken when the clear sequence runs.
struct ClearFacts {
    int character = 0;         ///< the selected character type
    float gameTime = 0;        ///< seconds left on the clock
    int knifeAllowance = 0;    ///< the map's knives
    int knivesLeft = 0;        ///< the screen's knives left
    int balloonAllowance = 0;  ///< the map's balloons
    int balloonsLeft = 0;      ///< the screen's balloons left
};

/// Whether one mission of `missionType` with `value` is achieved by a clear.
bool MissionCheck(MissionType missionType, int value, const ClearFacts& facts);

/// The three missions of `row` judged for a clear; a mission achieved in `earlier` (the
/// stage's stored result, if any) stays achieved.
std::array<bool, 3> JudgeMissions(const MissionData& row, const ClearFacts& facts,
                                  const Gravewick::Save::StageClear* earlier);

/// The stage's first stored result, or null.
const Gravewick::Save::StageClear* FindStageClear(const Gravewick::Save::StageSaveData& record,
                                                  int stageId);
/// Puts `clear` in place of the stage's first stored result, or appends it.
void RecordStageClear(Gravewick::Save::StageSaveData& record, Gravewick::Save::StageClear clear);

/// Missions achieved in a stored result (0 to 3).
int CountStars(const std::array<bool, 3>& missions);

}  // namespace Gravewick
