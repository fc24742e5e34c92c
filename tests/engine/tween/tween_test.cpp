/*
 * Checks single tweens: how easing, delays, loops and start values shape a value over time, and
 * what happens when a tween is killed, loses its target or gets bad arguments. A test creates a
 * tween for a target, chains its settings, steps time by known amounts and compares the result,
 * often exactly. The tests on time scale and destroyed targets run whole frames with rt.Frame; the
 * others step the runner alone. The runner keeps a tween going even when the returned handle is
 * dropped.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/tween/tweens.h"

using namespace engine;

namespace {

class Tinted : public Component {
public:
    Color color = Color::White();
};

struct TweenTest : ::testing::Test {
    Runtime rt;
    TweenRunner& runner = rt.Get<TweenRunner>();
    GameObject& object = rt.scenes().activeScene().CreateObject("Panel");
    Transform& transform = object.transform();
    // Read and written by FloatTween through lambdas, so a test can change it between steps and
    // see whether the tween notices.
    float value = 0;

    Tween FloatTween(float end, double seconds) {
        return TweenFloat(
            TweenTarget::Of(object), [this] { return value; }, [this](float v) { value = v; }, end,
            seconds);
    }
    // Advances in exact binary steps so expectations need no tolerance for drift.
    void Advance(double seconds, double step = 0.125) {
        // The 1e-9 margin prevents an extra step when the summed steps land just short of the
        // total. A time that is no multiple of the step is rounded up: Advance(0.3) with the
        // default step runs three steps, 0.375 s.
        for (double t = 0; t < seconds - 1e-9; t += step)
            runner.Advance(step, step);
    }
};

TEST_F(TweenTest, EachEaseLandsOnTheEndValue) {
    for (Ease ease : {Ease::Linear, Ease::OutBounce, Ease::OutCubic, Ease::InOutBack, Ease::OutCirc,
                      kDefaultEase}) {
        // Names the ease in a failure message, since all of them share the same checks.
        SCOPED_TRACE(std::string(EnumToName(ease)));
        // The previous pass left the transform on the end value. Without this reset the next tween
        // would have no distance to cover and would prove nothing.
        transform.SetLocalPosition({0.1f, 0.2f, 0.3f});
        TweenLocalPosition(transform, {0.3f, -7.7f, 1e-3f}, 0.3).SetEase(ease);
        Advance(0.3, 0.1);
        // One step beyond the nominal end, because summed steps of 0.1 need not match 0.3 exactly.
        runner.Advance(0.1, 0.1);
        // The comparison is exact: an end computed as start plus distance could miss by a rounding
        // error, so the last write has to be the given value itself.
        EXPECT_EQ(transform.localPosition(), Vec3(0.3f, -7.7f, 1e-3f));
        EXPECT_EQ(runner.activeCount(), 0u);
    }
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndStartValueIsReadWhenTheDelayEnds) {
    FloatTween(1, 1).SetDelay(0.5);
    Advance(0.25);
    value = 0.5f;  // changed during the delay: the tween starts from here
    Advance(0.25);
    // The delay ends at exactly 0.5 s, so no tween time has passed and the changed value is still
    // in place.
    EXPECT_EQ(value, 0.5f);
    Advance(0.5);
    EXPECT_FLOAT_EQ(value, 0.5f + 0.5f * 0.75f);  // OutQuad(0.5) = 0.75
    Advance(0.5);
    EXPECT_EQ(value, 1.f);
}

TEST_F(TweenTest, RestartLoopsJumpBackToTheStartValue) {
    int completed = 0;
    FloatTween(8, 1).SetEase(Ease::Linear).SetLoops(3).OnComplete([&] { ++completed; });
    Advance(0.5);
    EXPECT_EQ(value, 4.f);
    Advance(0.75);
    EXPECT_EQ(value, 2.f);  // 0.25 into the second cycle
    Advance(1.5);
    EXPECT_EQ(value, 6.f);  // 0.75 into the third
    // The ends of the first two cycles do not count as completion.
    EXPECT_EQ(completed, 0);
    Advance(1);
    // At 3.75 s all three cycles are over, and the value rests on the end instead of jumping back
    // to 0.
    EXPECT_EQ(value, 8.f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(runner.activeCount(), 0u);
}

TEST_F(TweenTest, EndlessLoopsRunUntilStoppedAndYoyoComesBack) {
    Tween endless = FloatTween(8, 1).SetEase(Ease::Linear).SetLoops(kEndlessLoops);
    // 100 whole cycles and a quarter of the next give 8 × 0.25 = 2. Steps of 0.125 are exact in
    // binary, so 802 of them add up without drift.
    Advance(100.25);
    EXPECT_EQ(value, 2.f);
    EXPECT_TRUE(endless.IsActive());
    endless.Kill();
    EXPECT_FALSE(endless.IsActive());

    // The next tween reads its start from here; the 2 left by the killed one would shift the
    // results.
    value = 0;
    // Two yoyo loops make one trip out and one back. At 1.25 s a quarter of the way back is done,
    // so the value is 8 - 2 = 6, and it ends on the start value.
    FloatTween(8, 1).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    Advance(1.25);
    EXPECT_EQ(value, 6.f);
    Advance(1);
    EXPECT_EQ(value, 0.f);
    EXPECT_EQ(runner.activeCount(), 0u);
}

TEST_F(TweenTest, UnscaledTweenRunsAtTimeScaleZeroAndScaledOneWaits) {
    GameObject& other = rt.scenes().activeScene().CreateObject("Other");
    transform.SetLocalScale({0, 0, 0});
    other.transform().SetLocalScale({0, 0, 0});
    TweenScale(transform, 1, 0.3).SetEase(Ease::OutCubic).SetUnscaled();
    TweenScale(other.transform(), 1, 0.3).SetEase(Ease::OutCubic);
    Time::SetTimeScale(0);
    rt.Frame(1.0 / 30);
    // Taken after one frame, so a write made when the tween starts would not count against it;
    // only the paused frames that follow are compared.
    const uint32_t writes = other.transform().changeCount();
    // With the frame before, this makes 10 × 1/30 = 0.33 s, just past the 0.3 s the unscaled tween
    // needs.
    for (int i = 0; i < 9; ++i)
        rt.Frame(1.0 / 30);
    EXPECT_EQ(transform.localScale(), Vec3(1, 1, 1));
    EXPECT_EQ(other.transform().localScale(), Vec3(0, 0, 0));
    EXPECT_EQ(other.transform().changeCount(), writes);  // a paused tween leaves it untouched
    Time::SetTimeScale(1);
    // The scaled tween gained nothing during the pause, so it needs its full 0.3 s now.
    for (int i = 0; i < 10; ++i)
        rt.Frame(1.0 / 30);
    EXPECT_EQ(other.transform().localScale(), Vec3(1, 1, 1));
}

TEST_F(TweenTest, RotationBeyondAFullTurnAndTheShortWay) {
    // This mode takes -360 as a whole turn, not as the same angle as 0. Over 2 s that is -180
    // degrees a second, so 0.5 s gives -90 and 1.75 s gives -315.
    TweenRotation(transform, -360, 2, RotateMode::FastBeyond360)
        .SetEase(Ease::Linear)
        .SetLoops(kEndlessLoops);
    Advance(0.5);
    EXPECT_FLOAT_EQ(transform.rotation(), -90);
    Advance(1.25);
    EXPECT_FLOAT_EQ(transform.rotation(), -315);
    Advance(0.5);
    EXPECT_FLOAT_EQ(transform.rotation(), -45);  // the next turn started from 0 again
    // The endless turn would otherwise go on writing the rotation that the next tween drives.
    runner.KillAll();

    transform.SetLocalRotation(350);
    // The default mode takes the shorter arc, 20 degrees up and not 340 down. Halfway is 350 + 10
    // = 360, and the reading is not wrapped to 0.
    TweenRotation(transform, 10, 1).SetEase(Ease::Linear);
    Advance(0.5);
    EXPECT_FLOAT_EQ(transform.rotation(), 360);  // through 0, not back through 180
}

TEST_F(TweenTest, PathRunsAtEvenSpeedThroughItsWaypoints) {
    // The path starts from the current position, which is not among the waypoints.
    transform.SetLocalPosition({0, 0, 0});
    bool arrived = false;
    // 3 units along x, then 4 along z, then a repeated point (a segment of no length).
    TweenLocalPath(transform, {{3, 0, 0}, {3, 0, 4}, {3, 0, 4}}, 1.4)
        .SetEase(Ease::Linear)
        .OnComplete([&] { arrived = true; });
    // 7 units in 1.4 s is 5 units a second on every segment, so 0.3 s covers 1.5.
    runner.Advance(0.3, 0.3);  // 1.5 of 7 units
    EXPECT_NEAR(transform.localPosition().x, 1.5f, 1e-5f);
    EXPECT_NEAR(transform.localPosition().z, 0.f, 1e-5f);
    runner.Advance(0.5, 0.5);  // 4 units: one along the second segment
    EXPECT_NEAR(transform.localPosition().x, 3.f, 1e-5f);
    EXPECT_NEAR(transform.localPosition().z, 1.f, 1e-5f);
    EXPECT_FALSE(arrived);
    runner.Advance(0.6, 0.6);
    // A share of a segment with no length would be 0 / 0; landing exactly on the last point shows
    // that the repeated waypoint does not spoil the end.
    EXPECT_EQ(transform.localPosition(), Vec3(3, 0, 4));
    EXPECT_TRUE(arrived);
}

TEST_F(TweenTest, KillingATargetStopsItsTweensAndThoseOfItsComponents) {
    GameObject& other = rt.scenes().activeScene().CreateObject("Other");
    Tinted& tint = object.AddComponent<Tinted>();
    TweenLocalPosition(transform, {10, 0, 0}, 1).SetEase(Ease::Linear);
    TweenColor(
        TweenTarget::Of(tint), [&] { return tint.color; }, [&](Color c) { tint.color = c; },
        Color::Clear(), 1);
    Tween kept = TweenLocalPosition(other.transform(), {10, 0, 0}, 1).SetEase(Ease::Linear);
    Advance(0.5);
    // One tween targets the transform and the other the component, and both belong to object. The
    // tween on the other object is left running.
    EXPECT_EQ(KillTweens(object), 2);
    Advance(0.5);
    // A plain kill leaves the value where it stood, halfway to 10.
    EXPECT_EQ(transform.localPosition().x, 5.f);
    EXPECT_EQ(other.transform().localPosition().x, 10.f);
    EXPECT_FALSE(kept.IsActive());

    // Completing jumps to the end and runs the callback.
    int done = 0;
    TweenScale(transform, 3, 1).OnComplete([&] { ++done; });
    // No step has run yet, but completing still writes the end value. A transform is accepted as
    // the target as well as an object.
    EXPECT_EQ(KillTweens(transform, true), 1);
    EXPECT_EQ(transform.localScale(), Vec3(3, 3, 3));
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, AlphaFadeKeepsTheTintItFinds) {
    Tinted& tint = object.AddComponent<Tinted>();
    tint.color = Color(1, 0, 0, 1);
    TweenAlpha(
        TweenTarget::Of(tint), [&] { return tint.color; }, [&](Color c) { tint.color = c; }, 0, 1)
        .SetEase(Ease::Linear);
    Advance(0.5);
    EXPECT_EQ(tint.color, Color(1, 0, 0, 0.5f));
    // The fade has to read the colour afresh and replace only its alpha. If it kept the whole
    // start colour, this green would be overwritten.
    tint.color.g = 1;  // changed by someone else while fading
    Advance(0.5);
    EXPECT_EQ(tint.color, Color(1, 1, 0, 0));
}

TEST_F(TweenTest, TweenOfADestroyedTargetStopsWithoutCompleting) {
    bool completed = false;
    GameObject& doomed = rt.scenes().activeScene().CreateObject("Doomed");
    TweenLocalPosition(doomed.transform(), {10, 0, 0}, 1).OnComplete([&] { completed = true; });
    // Counts setter calls, so even a write that changes nothing would show up after the target is
    // gone.
    int writes = 0;
    Tinted& tint = object.AddComponent<Tinted>();
    TweenFloat(
        TweenTarget::Of(tint), [] { return 0.f; }, [&](float) { ++writes; }, 1, 1);
    rt.Frame(1.0 / 30);
    EXPECT_EQ(writes, 1);
    Destroy(doomed);
    Destroy(tint);
    // 40 frames are 1.33 s, longer than either tween would need, so a surviving one would have
    // completed by then.
    for (int i = 0; i < 40; ++i)
        rt.Frame(1.0 / 30);
    EXPECT_EQ(writes, 1);
    EXPECT_FALSE(completed);
    EXPECT_EQ(runner.activeCount(), 0u);
}

TEST_F(TweenTest, CallbacksMayStartAndStopTweensMidStep) {
    // A closing popup: shrink, then destroy the window when done; its next tween starts
    // from the completion callback.
    std::vector<std::string> log;
    Tween first = TweenScale(transform, 0, 0.25).SetUnscaled();
    first.OnComplete([&] {
        log.push_back("shrunk");
        // Adds a tween while the runner is in the middle of a step; the new one must run in later
        // steps.
        FloatTween(1, 0.25).OnComplete([&] { log.push_back("faded"); });
        first.Kill();  // already finished: does nothing
    });
    Tween victim = FloatTween(5, 10);
    // Stops another tween from inside a step. The victim drives the same value as the tween
    // started above, so it has to be gone for the last check to find 1.
    TweenScale(transform, 0, 0.125).OnComplete([&] { victim.Kill(); });
    Advance(0.25);
    EXPECT_EQ(log, std::vector<std::string>{"shrunk"});
    EXPECT_FALSE(victim.IsActive());
    Advance(0.25);
    EXPECT_EQ(log, (std::vector<std::string>{"shrunk", "faded"}));
    EXPECT_EQ(value, 1.f);
}

TEST_F(TweenTest, ZeroDurationEndsAtOnceAndBadArgumentsAreRefused) {
    TweenScale(transform, 2, 0);
    // A step of no time at all is enough to write the end value.
    runner.Advance(0, 0);
    EXPECT_EQ(transform.localScale(), Vec3(2, 2, 2));

    EXPECT_THROW(FloatTween(1, -1), std::invalid_argument);
    EXPECT_THROW(FloatTween(1, 1).SetDelay(-0.5), std::invalid_argument);
    // -2 is neither a usable count nor kEndlessLoops.
    EXPECT_THROW(FloatTween(1, 1).SetLoops(-2), std::invalid_argument);
    // A single number is accepted as the end of a scale but not as its start: From needs as many
    // components as the tween has, and a Vec2 fails below for the same reason.
    EXPECT_THROW(TweenScale(transform, 1, 1).From(1.f), std::invalid_argument);
    EXPECT_THROW(TweenLocalPath(transform, {}, 1), std::invalid_argument);
    try {
        TweenScale(transform, 1, 1).From(Vec2(1, 1));
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("2 components"), std::string::npos) << e.what();
    }
}

TEST_F(TweenTest, FromSetsTheStartValueAtOnceAndRelativeAddsToIt) {
    TweenScale(transform, 1.5f, 0.5).From(Vec3(0.2f, 0.2f, 0.2f)).SetEase(Ease::Linear);
    // No step has run yet, so From itself must have written this.
    EXPECT_EQ(transform.localScale(), Vec3(0.2f, 0.2f, 0.2f));
    Advance(0.5);
    EXPECT_EQ(transform.localScale(), Vec3(1.5f, 1.5f, 1.5f));

    value = 3;
    // The end value is taken as a distance from the start: 3 + 2 = 5.
    FloatTween(2, 0.5).SetRelative().SetEase(Ease::Linear);
    Advance(0.5);
    EXPECT_EQ(value, 5.f);
}

}  // namespace
