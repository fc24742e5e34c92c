/*
 * Checks easing curves at their ends, at the midpoint and beyond the range. The ends are compared
 * exactly, because a tween has to land on its target and not beside it. Selected curves are held
 * to known midpoints, while the end checks run over the whole enum.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/ease.h"

using namespace engine;

namespace {

struct EaseCase {
    Ease ease;
    float half;  // value at t = 0.5
};

class EaseCurve : public ::testing::TestWithParam<EaseCase> {};

// Midpoints follow from the formulas: OutQuad gives 1 - 0.5 * 0.5 = 0.75, and OutExpo gives 1 -
// 2^-5 = 1 - 1/32.
TEST_P(EaseCurve, StartsAtZeroEndsAtOneAndPassesItsMidpoint) {
    const EaseCase c = GetParam();
    EXPECT_EQ(Evaluate(c.ease, 0), 0.f);
    EXPECT_EQ(Evaluate(c.ease, 1), 1.f);
    EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.half, 1e-5f);
    // Outside [0, 1] the ends hold.
    EXPECT_EQ(Evaluate(c.ease, -0.5f), 0.f);
    EXPECT_EQ(Evaluate(c.ease, 1.5f), 1.f);
}

INSTANTIATE_TEST_SUITE_P(
    Curves, EaseCurve,
    ::testing::Values(EaseCase{Ease::Linear, 0.5f}, EaseCase{Ease::OutQuad, 0.75f},
                      EaseCase{Ease::InQuad, 0.25f}, EaseCase{Ease::OutCubic, 0.875f},
                      EaseCase{Ease::InOutCubic, 0.5f}, EaseCase{Ease::OutBounce, 0.765625f},
                      EaseCase{Ease::InOutBack, 0.5f}, EaseCase{Ease::OutCirc, std::sqrt(0.75f)},
                      EaseCase{Ease::InOutSine, 0.5f}, EaseCase{Ease::OutExpo, 1 - 1 / 32.f}),
    [](const auto& info) { return std::string(EnumToName(info.param.ease)); });

TEST(Ease, EveryCurveEndsExactly) {
    // Walks the enum's name table, so a curve added there is tested without a change here.
    for (const auto& entry : EnumNames(Ease{})) {
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(Evaluate(entry.value, 0), 0.f);
        EXPECT_EQ(Evaluate(entry.value, 1), 1.f);
        // Catches a curve that reaches 1 only by a jump at the very end.
        EXPECT_NEAR(Evaluate(entry.value, 0.999f), 1.f, 0.05f);
    }
}

TEST(Ease, BackCurvesOvershootAndBounceStaysInRange) {
    EXPECT_LT(Evaluate(Ease::InOutBack, 0.2f), 0.f);
    EXPECT_GT(Evaluate(Ease::InOutBack, 0.8f), 1.f);
    for (float t = 0; t <= 1; t += 0.01f) {
        const float v = Evaluate(Ease::OutBounce, t);
        EXPECT_GE(v, 0.f);
        // The small excess allows for float rounding.
        EXPECT_LE(v, 1.0001f);
    }
}

TEST(Ease, DefaultIsOutQuadAndNamesRoundTrip) {
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
    EXPECT_EQ(EnumFromName<Ease>("OutBounce"), Ease::OutBounce);
    // Lookup by name ignores case.
    EXPECT_EQ(EnumFromName<Ease>("outcirc"), Ease::OutCirc);
}

}  // namespace
