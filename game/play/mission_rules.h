#pragma once

#include <array>
#include <string>

#include "game/content/game_data_enums.h"

namespace Gravewick {
class AttendanceDataContainer;
class ScenarioEventDataContainer;

/// What a stage gives its missions to work with.
struct MissionStage {
    int stageId = 0;
    int gameTime = 0;  ///< seconds on the clock at the start
    int knives = 0;    ///< the map's knife allowance
    int balloons = 0;  ///< the map's balloon allowance
    /// Which characters a player can have when the stage first opens (by CharacterType).
    std::array<bool, kCharacterCount> characters{};
};

/// The characters a player can own by the time stage `stageId` opens: a new player's, those
/// granted on clearing an earlier stage or on entering this one or an earlier one, and those of
/// an attendance day. Either table may be null.
std::array<bool, kCharacterCount> CharactersWithinReach(int stageId,
                                                        const ScenarioEventDataContainer* events,
                                                        const AttendanceDataContainer* attendance);

/// Why mission `missionType` with `value` cannot be one of `stage`'s missions (it asks about a
/// projectile the stage does not offer, every clear meets it, no clear can meet it, or it names
/// a character the player cannot have yet), or "" when it is a fair mission.
std::string MissionProblem(MissionType missionType, int value, const MissionStage& stage);

}  // namespace Gravewick
