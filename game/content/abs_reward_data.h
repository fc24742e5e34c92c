#pragma once

#include <tuple>

#include "engine/util/json_fields.h"
#include "game/content/base_data.h"
#include "game/content/game_data_enums.h"

namespace Gravewick {

class RandomSource;

/// One possible prize of a watched advertisement.
struct AbsRewardData : BaseData {
    Gravewick::AbsRewardType AbsRewardType =
        Gravewick::AbsRewardType::Fish;  ///< currency of the prize
    int Count = 0;                       ///< amount
    float Percentage = 0;                ///< relative weight; only the ratios between rows matter

    static constexpr auto Fields() {
        using R = AbsRewardData;
        return std::tuple{engine::Field{"AbsRewardType", &R::AbsRewardType},
                          engine::Field{"Count", &R::Count},
                          engine::Field{"Percentage", &R::Percentage}};
    }
};

class AbsRewardDataContainer : public BaseContainer<AbsRewardData> {
public:
    static constexpr const char* kTableName = "AbsRewardDataContainer";

    /// One prize chosen at random by weight: r uniform in [0, total], the first row whose
    /// running sum reaches r. All weights 0 give the first row. Throws std::invalid_argument
    /// on an empty table.
    const AbsRewardData& Reward() const;
    const AbsRewardData& Reward(RandomSource& random) const;
};

}  // namespace Gravewick
