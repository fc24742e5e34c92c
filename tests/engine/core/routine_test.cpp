#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 30;

class Host : public Component {};

struct RoutineTest : ::testing::Test {
    Runtime rt;
    GameObject& object = rt.scenes().activeScene().CreateObject("Host");
    Host& host = object.AddComponent<Host>();
    std::vector<std::string> log;

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            rt.Frame(kFrame);
    }
};

Routine WaitThenLog(std::vector<std::string>& log, double seconds, bool realtime) {
    log.push_back("begin");
    if (realtime)
        co_await WaitRealtime(seconds);
    else
        co_await Wait(seconds);
    log.push_back("end");
}

TEST_F(RoutineTest, RunsToItsFirstWaitAtOnceAndResumesWhenGameTimeHasPassed) {
    host.StartRoutine(WaitThenLog(log, 1.0, false));
    EXPECT_EQ(log, std::vector<std::string>{"begin"});
    Frames(29);
    EXPECT_EQ(log.size(), 1u);
    Frames(1);  // 30 frames of 1/30 s make the second
    EXPECT_EQ(log.back(), "end");
}

TEST_F(RoutineTest, TimeScaleZeroHoldsGameTimeWaitsButNotRealtimeWaits) {
    Time::SetTimeScale(0);
    host.StartRoutine(WaitThenLog(log, 0.5, false));
    std::vector<std::string> real;
    host.StartRoutine(WaitThenLog(real, 0.5, true));
    Frames(60);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(real.back(), "end");
    Time::SetTimeScale(1);
    Frames(15);
    EXPECT_EQ(log.back(), "end");
}

Routine Child(std::vector<std::string>& log) {
    log.push_back("child begin");
    co_await NextFrame();
    log.push_back("child end");
}

Routine Parent(std::vector<std::string>& log) {
    log.push_back("parent begin");
    co_await Child(log);
    log.push_back("parent end");
    bool flag = false;
    co_await Until([&] { return flag = !flag; });
    log.push_back("after until");
}

TEST_F(RoutineTest, AwaitingARoutineRunsItAndResumesWhenItEnds) {
    host.StartRoutine(Parent(log));
    EXPECT_EQ(log, (std::vector<std::string>{"parent begin", "child begin"}));
    Frames(1);
    EXPECT_EQ(log,
              (std::vector<std::string>{"parent begin", "child begin", "child end", "parent end"}));
    Frames(1);
    EXPECT_EQ(log.back(), "after until");
}

Routine Forever(int& ticks) {
    while (true) {
        ++ticks;
        co_await NextFrame();
    }
}

TEST_F(RoutineTest, StoppingAndDestroyingTheOwnerEndRoutines) {
    int a = 0, b = 0;
    RoutineId ida = host.StartRoutine(Forever(a));
    host.StartRoutine(Forever(b));
    Frames(2);
    EXPECT_EQ(a, 3);
    host.StopRoutine(ida);
    Frames(2);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 5);
    Destroy(host);
    Frames(2);
    EXPECT_EQ(b, 5);  // gone with its component in the frame it was destroyed
}

Routine Fails() {
    co_await NextFrame();
    throw std::runtime_error("boom");
}

TEST_F(RoutineTest, AFailingRoutineIsReportedAndStopsWithoutTakingTheFrameDown) {
    host.StartRoutine(Fails());
    EXPECT_NO_THROW(Frames(2));
}

// A nested routine that fails at once and one that fails after waiting both throw again at
// the parent's co_await, where the parent can handle them.
Routine CatchesChild(std::vector<std::string>& log, bool waitFirst) {
    try {
        co_await [](bool wait) -> Routine {
            if (wait)
                co_await NextFrame();
            throw std::runtime_error("boom");
        }(waitFirst);
        log.push_back("not reached");
    } catch (const std::runtime_error& e) {
        log.push_back(std::string("caught ") + e.what());
    }
    co_await NextFrame();
    log.push_back("parent end");
}

TEST_F(RoutineTest, AFailedNestedRoutineThrowsAtTheParentsAwait) {
    for (bool waitFirst : {false, true}) {
        log.clear();
        host.StartRoutine(CatchesChild(log, waitFirst));
        Frames(3);
        EXPECT_EQ(log, (std::vector<std::string>{"caught boom", "parent end"})) << waitFirst;
    }
}

// The fixed step is 0.02 s; 1/30 s frames owe 1, 2, 2, 1, 2, 2, … steps.
class StepCounter : public Component {
public:
    void FixedUpdate() override { ++steps; }
    int steps = 0;
};

TEST(FixedStep, FramesOweAsManyStepsAsScaledTimeAndTimeScaleZeroStopsThem) {
    Runtime rt;
    auto& counter = rt.scenes().activeScene().CreateObject("C").AddComponent<StepCounter>();
    std::vector<int> perFrame;
    for (int i = 0; i < 6; ++i) {
        int before = counter.steps;
        rt.Frame(kFrame);
        perFrame.push_back(counter.steps - before);
    }
    EXPECT_EQ(perFrame, (std::vector<int>{1, 2, 2, 1, 2, 2}));
    Time::SetTimeScale(0);
    int before = counter.steps;
    for (int i = 0; i < 10; ++i)
        rt.Frame(kFrame);
    EXPECT_EQ(counter.steps, before);
    Time::SetTimeScale(1);
    before = counter.steps;
    rt.Frame(5.0);  // a stall is cut to a third of a second and the catch-up is bounded
    EXPECT_LE(counter.steps - before, rt.time().maxFixedStepsPerFrame);
}

TEST(Clock, PinnedClockGivesUniversalAndLocalTimeAndAdvances) {
    Clock c;
    c.Pin(Clock::TicksFromDate(2026, 12, 23, 23, 30), 9 * 60);
    EXPECT_EQ(c.UtcTicks(), Clock::TicksFromDate(2026, 12, 23, 23, 30));
    EXPECT_EQ(c.LocalTicks(), Clock::TicksFromDate(2026, 12, 24, 8, 30));
    c.Advance(600.5);
    EXPECT_EQ(c.UtcTicks(),
              Clock::TicksFromDate(2026, 12, 23, 23, 40) + Clock::kTicksPerSecond / 2);
    EXPECT_EQ(Clock::TicksFromDate(1, 1, 1), 0);
}

}  // namespace
