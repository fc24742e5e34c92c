/*
 * Advances a Runtime by frames of known length and checks what routines, fixed steps, clocks and
 * random sequences have done by then. The routines write words to a log owned by the test, so its
 * length and order show where each routine is suspended. A routine runs inside StartRoutine up to
 * its first wait and is resumed from Runtime::Frame afterwards, which is why the frame counts
 * below are exact. Scene loads must reset the step remainder, the time scale and the random
 * sequence, and one test plays the same scene twice to compare them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/template.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 30;

class Host : public Component {};

struct RoutineTest : ::testing::Test {
    Runtime rt;
    // Members are initialised in the order they are declared: the object comes from rt's active
    // scene, and host is then added to that object, so these lines can't be swapped.
    GameObject& object = rt.scenes().activeScene().CreateObject("Host");
    Host& host = object.AddComponent<Host>();
    std::vector<std::string> log;

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            rt.Frame(kFrame);
    }
};

// The log is held by reference across the wait, so it must outlive the routine. One entry means
// the routine is still waiting, two mean it has finished.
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
    // 29 frames make 29/30 s, just short of the wait.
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
    // 60 frames are two seconds of real time but 60 × 0 of game time, so the 0.5 s wait ends in
    // one routine and has not begun to count down in the other.
    Frames(60);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(real.back(), "end");
    Time::SetTimeScale(1);
    // 15 frames of 1/30 s are exactly 0.5 s: the whole wait has to pass after the scale is
    // restored.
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
    // The child runs at once up to its own wait. When it ends, the parent goes on in the same
    // frame, without losing one in between.
    co_await Child(log);
    log.push_back("parent end");
    bool flag = false;
    // The predicate flips the flag and returns it, so its first call gives true. The test sees
    // "after until" one frame later than "parent end", which means the first call comes in the
    // next frame and not at the co_await itself.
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

// Counts once at the start and once per frame after that, so n frames leave ticks at n + 1.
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
    // Ends the one routine with this id. The other on the same component goes on, from 3 to 5 in
    // the next two frames.
    host.StopRoutine(ida);
    Frames(2);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 5);
    Destroy(host);
    Frames(2);
    EXPECT_EQ(b, 5);  // gone with its component in the frame it was destroyed
}

Routine Fails() {
    // Moves the throw out of StartRoutine and into a later frame, which is where the test looks
    // for an escaping exception.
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
        // The flag is a parameter and not a capture: parameters are copied into the coroutine's
        // own frame and stay valid while it is suspended.
        co_await [](bool wait) -> Routine {
            if (wait)
                co_await NextFrame();
            throw std::runtime_error("boom");
        }(waitFirst);
        log.push_back("not reached");
    } catch (const std::runtime_error& e) {
        log.push_back(std::string("caught ") + e.what());
    }
    // C++ does not allow co_await inside a catch handler, so this wait follows it. It also shows
    // that the parent can still suspend and resume after the exception.
    co_await NextFrame();
    log.push_back("parent end");
}

TEST_F(RoutineTest, AFailedNestedRoutineThrowsAtTheParentsAwait) {
    for (bool waitFirst : {false, true}) {
        log.clear();
        host.StartRoutine(CatchesChild(log, waitFirst));
        // If the child fails at once, the parent ends in frame 1; if it waits first, in frame 2.
        // Three frames cover both.
        Frames(3);
        EXPECT_EQ(log, (std::vector<std::string>{"caught boom", "parent end"})) << waitFirst;
    }
}

// The fixed step is 0.02 s; 1/30 s frames owe 1, 2, 2, 1, 2, 2, … steps.
class StepCounter : public Component {
public:
    ENGINE_COMPONENT(StepCounter)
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
    // After n frames the steps owed are n × 5/3 rounded down: 1, 3, 5, 6, 8, 10. The differences
    // are the counts expected here, so the remainder must be carried from frame to frame.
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
    // The offset is in minutes: nine hours after 23:30 is 08:30 on the next day, so the date has
    // to roll over as well.
    c.Pin(Clock::TicksFromDate(2026, 12, 23, 23, 30), 9 * 60);
    EXPECT_EQ(c.UtcTicks(), Clock::TicksFromDate(2026, 12, 23, 23, 30));
    EXPECT_EQ(c.LocalTicks(), Clock::TicksFromDate(2026, 12, 24, 8, 30));
    // 600.5 s is ten minutes and half a second, so the fraction must survive the conversion to
    // ticks.
    c.Advance(600.5);
    EXPECT_EQ(c.UtcTicks(),
              Clock::TicksFromDate(2026, 12, 23, 23, 40) + Clock::kTicksPerSecond / 2);
    EXPECT_EQ(Clock::TicksFromDate(1, 1, 1), 0);
}

TEST(TimeTicks, ThousandsOfFramesAddUpExactlyAndWaitsEndOnTheirFrame) {
    Runtime rt;
    auto& host = rt.scenes().activeScene().CreateObject("H").AddComponent<Host>();
    std::vector<std::string> log;
    host.StartRoutine(WaitThenLog(log, 5.0, false));
    int64_t endedAt = 0;
    for (int i = 0; i < 9000 && !endedAt; ++i) {
        rt.Frame(kFrame);
        if (log.size() == 2)
            endedAt = rt.time().frameCount;
    }
    EXPECT_EQ(endedAt, 150);
    // An exact comparison: adding 1/30 as a double 150 times could drift, so this depends on time
    // being kept in whole ticks.
    EXPECT_EQ(Time::time(), 5.0);
    for (int i = 150; i < 9000; ++i)
        rt.Frame(kFrame);
    EXPECT_EQ(Time::time(), 300.0);
    EXPECT_EQ(rt.time().fixedTimeTicks, rt.time().timeTicks);  // 15,000 steps of 0.02 s
    EXPECT_EQ(rt.time().fixedTime, 300.0);
}

TEST(FreshScene, PhysicsPhaseTimeScaleAndRandomSequenceStartOverOnASingleLoad) {
    Runtime rt;
    rt.random().Seed(42);
    auto scene = Template::Parse("test:s.json", R"({"name":"S","objects":[
        {"name":"C","components":[{"type":"StepCounter"}]}]})");
    rt.registry().Register<StepCounter>("StepCounter");
    struct Play {
        std::vector<int> steps;
        uint64_t draw = 0;
    };
    auto play = [&] {
        // A load replaces the scene's objects, so the counter is looked up again after it, and the
        // random number is drawn before a frame can use one.
        rt.scenes().LoadScene(*scene);
        Play p;
        p.draw = rt.random().NextU64();
        auto* counter = rt.scenes().activeScene().root(0).GetComponent<StepCounter>();
        for (int i = 0; i < 3; ++i) {
            const int before = counter->steps;
            rt.Frame(kFrame);
            p.steps.push_back(counter->steps - before);
        }
        return p;
    };
    const Play first = play();
    // Three frames make 0.1 s, exactly five steps with nothing left over. This fourth frame leaves
    // 1/30 - 0.02 = 0.0133 s, which would give the next play two steps in its first frame instead
    // of one if a load kept it.
    rt.Frame(kFrame);  // leaves the step accumulator part-way
    Time::SetTimeScale(0.5);
    rt.random().NextU64();
    const Play second = play();
    EXPECT_EQ(second.steps, first.steps);
    EXPECT_EQ(second.draw, first.draw);
    EXPECT_EQ(Time::timeScale(), 1.0);
}

TEST(RunRandom, TheSameSeedGivesTheSameNumbersAndEachSceneItsOwnSequence) {
    RunRandom a(7), b(7), c(8);
    const uint64_t a1 = a.NextU64();
    EXPECT_EQ(a1, b.NextU64());
    EXPECT_NE(a1, c.NextU64());
    // The sequence depends on the seed and the name together: the same name starts it over,
    // another name gives a different one, and the seed itself stays 7.
    a.Restart("Game");
    const uint64_t game = a.NextU64();
    a.Restart("Lobby");
    EXPECT_NE(a.NextU64(), game);
    a.Restart("Game");
    EXPECT_EQ(a.NextU64(), game);
    EXPECT_EQ(a.seed(), 7u);
    for (int i = 0; i < 1000; ++i) {
        const double u = a.Next01();
        ASSERT_TRUE(u >= 0 && u < 1) << u;
    }
}

TEST(Clock, APinnedClockThatFollowsFramesAdvancesExactlyWithThem) {
    Runtime rt;
    const int64_t start = Clock::TicksFromDate(2026, 3, 1, 12);
    rt.clock().Pin(start, 0, /*followFrames=*/true);
    // 1,800 frames of 1/30 s are one minute, with no tick lost or gained.
    for (int i = 0; i < 30 * 60; ++i)
        rt.Frame(kFrame);
    EXPECT_EQ(rt.clock().UtcTicks(), Clock::TicksFromDate(2026, 3, 1, 12, 1));
    Clock still;
    still.Pin(start, 0);
    // Without followFrames a pinned clock ignores frame time; Advance still moves it, as the test
    // above shows.
    still.FrameAdvance(kTimeTicksPerSecond);
    EXPECT_EQ(still.UtcTicks(), start);
}

}  // namespace
