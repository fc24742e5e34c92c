#pragma once

#include <map>
#include <tuple>
#include <vector>

#include "engine/util/json_fields.h"
#include "game/content/base_data.h"
#include "game/content/game_data_enums.h"

namespace Gravewick {

/// A scenario shown, and a reward granted, when a stage is entered or cleared.
struct ScenarioEventData : BaseData {
    int ScenarioID = 0;  ///< scenario to play
    int StageID = 0;     ///< stage whose event triggers it
    Gravewick::EventType EventType = Gravewick::EventType::Enter;
    Gravewick::EventReward EventReward = Gravewick::EventReward::None;
    int Value = 0;             ///< amount or identifier of the grant
    bool DoubleCheck = false;  ///< carried, not read by the game

    static constexpr auto Fields() {
        using R = ScenarioEventData;
        return std::tuple{engine::Field{"ScenarioID", &R::ScenarioID},
                          engine::Field{"StageID", &R::StageID},
                          engine::Field{"EventType", &R::EventType},
                          engine::Field{"EventReward", &R::EventReward},
                          engine::Field{"Value", &R::Value},
                          engine::Field{"DoubleCheck", &R::DoubleCheck}};
    }
};

class ScenarioEventDataContainer : public BaseContainer<ScenarioEventData> {
public:
    static constexpr const char* kTableName = "ScenarioEventDataContainer";

    /// The rows of `type`, grouped by StageID; each group in list order.
    std::map<int, std::vector<const ScenarioEventData*>> GroupedByStage(
        Gravewick::EventType type) const;
    /// The rows of `type` for `stage`, in list order (the group of that stage).
    std::vector<const ScenarioEventData*> EventsOf(Gravewick::EventType type, int stage) const;
};

}  // namespace Gravewick
