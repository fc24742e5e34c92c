#pragma once

#include <optional>
#include <tuple>
#include <vector>

#include "engine/util/json_fields.h"

namespace Gravewick::Save {

/// File "Values": tutorial progress, counters and the stages whose stories have played.
struct ValuesSaveData {
    int TutorialCount = 0;   ///< the highest tutorial stage cleared + 1
    int CharacterCount = 0;  ///< characters owned when the selection was last opened
    /// Stage IDs whose clear has been recorded (repeats allowed). The only list a record's
    /// constructor creates; a file may still hold null here.
    std::optional<std::vector<int>> StageScenario = std::vector<int>{};

    static constexpr auto Fields() {
        using R = ValuesSaveData;
        return std::tuple{engine::Field{"TutorialCount", &R::TutorialCount},
                          engine::Field{"CharacterCount", &R::CharacterCount},
                          engine::Field{"StageScenario", &R::StageScenario}};
    }
    friend bool operator==(const ValuesSaveData&, const ValuesSaveData&) = default;
};

}  // namespace Gravewick::Save
