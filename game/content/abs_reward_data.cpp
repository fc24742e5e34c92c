#include "game/content/abs_reward_data.h"

#include <stdexcept>

#include "game/content/random_source.h"

namespace Gravewick {

const AbsRewardData& AbsRewardDataContainer::Reward() const {
    return Reward(GameRandom());
}

const AbsRewardData& AbsRewardDataContainer::Reward(RandomSource& random) const {
    // The total and the running sum are both float and summed in the same order, so r equal
    // to the total is reached exactly at the last row with a weight.
    if (ListItem.empty())
        throw std::invalid_argument(std::string(kTableName) +
                                    ".Reward: the table has no prize row to choose from");
    float total = 0;
    for (const AbsRewardData& row : ListItem)
        total += row.Percentage;
    const float r = random.Range(0.0f, total);
    float sum = 0;
    for (const AbsRewardData& row : ListItem) {
        sum += row.Percentage;
        if (r <= sum)
            return row;
    }
    throw std::logic_error(std::string(kTableName) + ".Reward: the random source gave " +
                           std::to_string(r) + ", beyond the total weight " +
                           std::to_string(total));
}

}  // namespace Gravewick
