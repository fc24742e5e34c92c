#include <gtest/gtest.h>

#include <stdexcept>

#include "game/content/abs_reward_data.h"
#include "game/content/random_source.h"

using namespace Gravewick;

namespace {

// Gives the closed range's upper end, or a fixed fraction of it.
class FixedRandom : public RandomSource {
public:
    explicit FixedRandom(float fraction) : fraction_(fraction) {}
    float Range(float min, float max) override { return min + (max - min) * fraction_; }

private:
    float fraction_;
};

AbsRewardDataContainer Prizes(std::initializer_list<float> weights) {
    AbsRewardDataContainer table;
    int count = 1;
    for (float w : weights)
        table.ListItem.push_back({{}, AbsRewardType::Fish, count++, w});
    return table;
}

TEST(AbsReward, WeightsOneOneTwoGiveAQuarterAQuarterAndAHalf) {
    const auto table = Prizes({1, 1, 2});
    SeededRandom random(12345);
    int hits[3] = {};
    const int draws = 40000;
    for (int i = 0; i < draws; ++i)
        ++hits[table.Reward(random).Count - 1];
    EXPECT_NEAR(hits[0] / double(draws), 0.25, 0.015);
    EXPECT_NEAR(hits[1] / double(draws), 0.25, 0.015);
    EXPECT_NEAR(hits[2] / double(draws), 0.50, 0.015);
}

TEST(AbsReward, BoundaryDraws) {
    FixedRandom top(1.0f), bottom(0.0f);
    // r equal to the total: the last row that has a weight, not the zero rows after it.
    EXPECT_EQ(Prizes({0.1f, 0.7f, 0.2f, 0, 0}).Reward(top).Count, 3);
    // Weights with no exact float sum still reach the total at the last weighted row.
    EXPECT_EQ(Prizes({0.1f, 0.2f, 0.3f}).Reward(top).Count, 3);
    // r = 0 skips nothing: the first row, even with weight 0 (r lies on its running sum).
    EXPECT_EQ(Prizes({0, 5}).Reward(bottom).Count, 1);
    EXPECT_EQ(Prizes({0, 0, 0}).Reward(top).Count, 1);
    EXPECT_EQ(Prizes({0, 0, 0}).Reward(bottom).Count, 1);
}

TEST(AbsReward, AnEmptyTableRaises) {
    FixedRandom any(0.5f);
    EXPECT_THROW(Prizes({}).Reward(any), std::invalid_argument);
    EXPECT_THROW(Prizes({}).Reward(), std::invalid_argument);
}

}  // namespace
