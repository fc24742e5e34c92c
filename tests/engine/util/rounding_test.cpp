/*
 * Checks rounding to two decimals and to whole numbers, where exact ties go to the even neighbour.
 */
#include "engine/util/rounding.h"

#include <gtest/gtest.h>

namespace {

TEST(Rounding, TwoDecimalsInSinglePrecisionTiesToEven) {
    struct Case {
        float in;
        float out;
    };
    // 0.125 is exactly halfway between 0.12 and 0.13 and goes to the even 0.12; engine::Format
    // would give 0.13.
    const Case cases[] = {
        {1.234f, 1.23f},   {0.125f, 0.12f}, {0.115f, 0.12f}, {1.005f, 1.0f},
        {-2.125f, -2.12f}, {0.135f, 0.14f}, {2.5f, 2.5f},    {-1.236f, -1.24f},
        {0.0f, 0.0f},      {0.005f, 0.0f},  {0.015f, 0.02f}, {123.456f, 123.46f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::RoundToTwoDecimals(c.in), c.out) << c.in;
    }
}

TEST(Rounding, HalfToEven) {
    EXPECT_EQ(engine::RoundHalfToEven(12.5f), 12.0f);
    EXPECT_EQ(engine::RoundHalfToEven(13.5f), 14.0f);
    EXPECT_EQ(engine::RoundHalfToEven(-212.5f), -212.0f);
    // The sign of a zero result is not checked, since -0.0f equals 0.0f.
    EXPECT_EQ(engine::RoundHalfToEven(-0.5f), 0.0f);
    // These are the floats just below and just above 2.5, so neither is a tie.
    EXPECT_EQ(engine::RoundHalfToEven(2.4999998f), 2.0f);
    EXPECT_EQ(engine::RoundHalfToEven(2.5000002f), 3.0f);
}

}  // namespace
