#pragma once

#include <optional>
#include <tuple>
#include <vector>

#include "engine/util/date_time.h"
#include "engine/util/json_fields.h"

namespace Gravewick::Save {

/// One story scenario owned.
struct ScenarioBuyItem {
    int ID = 0;                ///< the scenario's ID in the scenario table
    engine::DateTime BuyDate;  ///< when it was acquired (local time)

    static constexpr auto Fields() {
        using R = ScenarioBuyItem;
        return std::tuple{engine::Field{"ID", &R::ID}, engine::Field{"BuyDate", &R::BuyDate}};
    }
    friend bool operator==(const ScenarioBuyItem&, const ScenarioBuyItem&) = default;
};

/// File "Scenario": the story scenarios owned, in the order acquired.
struct ScenarioSaveData {
    std::optional<std::vector<ScenarioBuyItem>> Scenarios;

    static constexpr auto Fields() {
        using R = ScenarioSaveData;
        return std::tuple{engine::Field{"Scenarios", &R::Scenarios}};
    }
    friend bool operator==(const ScenarioSaveData&, const ScenarioSaveData&) = default;
};

}  // namespace Gravewick::Save
