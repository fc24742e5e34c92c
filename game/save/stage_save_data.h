#pragma once

#include <optional>
#include <tuple>
#include <vector>

#include "engine/util/date_time.h"
#include "engine/util/json_fields.h"

namespace Gravewick::Save {

/// The result of one stage cleared at least once.
struct StageClear {
    int StageID = 0;
    engine::DateTime ClearDate;  ///< latest clear (UTC)
    bool Clear = false;          ///< true for every stored result
    /// Per mission of the stage, whether it was ever achieved; three values once written.
    std::optional<std::vector<bool>> Mission;

    static constexpr auto Fields() {
        using R = StageClear;
        return std::tuple{engine::Field{"StageID", &R::StageID},
                          engine::Field{"ClearDate", &R::ClearDate},
                          engine::Field{"Clear", &R::Clear}, engine::Field{"Mission", &R::Mission}};
    }
    friend bool operator==(const StageClear&, const StageClear&) = default;
};

/// File "Stage": the highest open stage and the per-stage clear results.
struct StageSaveData {
    int Stage = 0;  ///< every stage whose ID is at most this is playable
    std::optional<std::vector<StageClear>> StageClears;

    static constexpr auto Fields() {
        using R = StageSaveData;
        return std::tuple{engine::Field{"Stage", &R::Stage},
                          engine::Field{"StageClears", &R::StageClears}};
    }
    friend bool operator==(const StageSaveData&, const StageSaveData&) = default;
};

}  // namespace Gravewick::Save
