#pragma once

#include <string>
#include <string_view>
#include <tuple>

#include "engine/util/json_fields.h"
#include "game/content/base_data.h"
#include "game/content/game_data_enums.h"

namespace Gravewick {

class LocaleDataContainer;
class CharacterDataContainer;

/// The three missions of one stage; pair i (MissionType_i, MssionValue_i) is mission i.
struct MissionData : BaseData {
    int StageID = 0;
    MissionType MissionType_0 = MissionType::GameClear;
    int MssionValue_0 = 0;
    MissionType MissionType_1 = MissionType::GameClear;
    int MssionValue_1 = 0;
    MissionType MissionType_2 = MissionType::GameClear;
    int MssionValue_2 = 0;

    static constexpr auto Fields() {
        using R = MissionData;
        return std::tuple{engine::Field{"StageID", &R::StageID},
                          engine::Field{"MissionType_0", &R::MissionType_0},
                          engine::Field{"MssionValue_0", &R::MssionValue_0},
                          engine::Field{"MissionType_1", &R::MissionType_1},
                          engine::Field{"MssionValue_1", &R::MssionValue_1},
                          engine::Field{"MissionType_2", &R::MissionType_2},
                          engine::Field{"MssionValue_2", &R::MssionValue_2}};
    }

    /// The text of mission i (0, 1 or 2) in the player's language; empty for any other i.
    std::string GetMission(int i) const;
    /// The text of a mission of `missionType` with `value` in the player's language, from the
    /// model manager's locale and character tables (empty while they are not loaded).
    static std::string GetMissionText(MissionType missionType, int value);

    /// The same from the given tables and language code. `characters` may be null (a
    /// Character mission then names nobody).
    static std::string MissionText(MissionType missionType, int value,
                                   const LocaleDataContainer& locale,
                                   const CharacterDataContainer* characters, std::string_view code);
};

/// At most one row per stage; when a stage repeats, the first row wins.
class MissionDataContainer : public BaseContainer<MissionData> {
public:
    static constexpr const char* kTableName = "MissionDataContainer";

    /// The first row whose StageID is `stage`.
    const MissionData* FindByStage(int stage) const;
};

}  // namespace Gravewick
