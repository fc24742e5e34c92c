#include <gtest/gtest.h>

#include <box2d/b2_timer.h>

#include <chrono>

namespace {

// The physics layer replaces Box2D's profile timer: a step reads no clock.
TEST(Box2DTimer, ReadsNoClock) {
    b2Timer timer;
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(2)) {
    }
    EXPECT_EQ(timer.GetMilliseconds(), 0.0f);
    timer.Reset();
    EXPECT_EQ(timer.GetMilliseconds(), 0.0f);
}

}  // namespace
