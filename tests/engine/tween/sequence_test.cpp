/*
 * Plays tween sequences step by step and checks the values they leave on a panel, the order of
 * their callbacks and how many animations stay active. Each test builds its whole timeline first,
 * because a sequence that has started refuses further edits. Time then moves through
 * runner.Advance, which steps the tweens alone, or through rt.Frame where objects are destroyed
 * along the way. Callbacks append to a shared log, so one comparison checks both their order and
 * their number.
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

class Group : public Component {
public:
    float alpha = 1;
};

// Members are initialised in the order they are declared: runner and panel come out of rt, and
// group is added to panel. Moving rt below them would use it before it exists.
struct SequenceTest : ::testing::Test {
    Runtime rt;
    TweenRunner& runner = rt.Get<TweenRunner>();
    GameObject& panel = rt.scenes().activeScene().CreateObject("Panel");
    Group& group = panel.AddComponent<Group>();
    std::vector<std::string> log;

    // The target is the component, not the object, yet KillTweens(panel) still finds it through
    // its owner. Alpha is read through the lambda when the tween asks for it, so a change made
    // after this call still counts.
    Tween Fade(float end, double seconds) {
        return TweenFloat(
            TweenTarget::Of(group), [this] { return group.alpha; },
            [this](float a) { group.alpha = a; }, end, seconds);
    }
    float scale() const { return panel.transform().localScale().x; }
    void Advance(double seconds, double step = 0.05) {
        // Adding 0.5 rounds to the nearest step. A quotient such as 0.35 / 0.05 can land just
        // under 7, and plain truncation would then lose a step.
        const int n = static_cast<int>(seconds / step + 0.5);
        for (int i = 0; i < n; ++i)
            runner.Advance(step, step);
    }
};

TEST_F(SequenceTest, InsertStartsATweenPartWayThroughTheTimeline) {
    // A closing panel: shrink over 0.5 s; from 0.4 s in, fade out over 0.1 s.
    Sequence close = MakeSequence();
    close.Append(TweenScale(panel.transform(), 0, 0.5).SetEase(Ease::Linear))
        .Insert(0.4, Fade(0, 0.1).SetEase(Ease::OutCirc))
        .OnComplete([&] { log.push_back("closed"); });
    // The fade ends at 0.4 + 0.1 = 0.5, together with the shrink, so inserting it does not
    // lengthen the timeline.
    EXPECT_DOUBLE_EQ(close.Duration(), 0.5);
    EXPECT_EQ(runner.activeCount(), 1u);  // the nested tweens are driven by the sequence

    Advance(0.35);
    // 0.35 of 0.5 s is 70% of a linear shrink from 1, which leaves 0.3. The fade has not begun.
    EXPECT_NEAR(scale(), 0.3f, 1e-5f);
    EXPECT_EQ(group.alpha, 1.f);
    Advance(0.1);
    // At 0.45 s the fade is halfway through its own 0.1 s.
    EXPECT_GT(group.alpha, 0.f);
    EXPECT_LT(group.alpha, 1.f);
    EXPECT_TRUE(log.empty());
    Advance(0.05);
    EXPECT_EQ(group.alpha, 0.f);
    EXPECT_EQ(scale(), 0.f);
    EXPECT_EQ(log, std::vector<std::string>{"closed"});
    EXPECT_FALSE(close.IsActive());
}

TEST_F(SequenceTest, DelayJoinAndAppendReadEachStartValueWhenReached) {
    // A stamp: after 1 s it appears, grows from 0.2 to 1.5 while fading in, then settles at 1.
    panel.SetActive(false);
    Sequence stamp = MakeSequence();
    // OnStart waits for the delay to end, so the panel stays hidden for the first second.
    stamp.SetDelay(1).OnStart([&] { panel.SetActive(true); });
    stamp.Append(TweenScale(panel.transform(), 1.5f, 0.7).From(Vec3(0.2f, 0.2f, 0.2f)))
        .Join(Fade(1, 0.7).From(0.f).SetEase(Ease::InOutBack))
        .Append(TweenScale(panel.transform(), 1, 0.15).SetEase(Ease::Linear));
    // 0.7 for the joined pair plus 0.15 to settle; the delay is not part of the duration.
    EXPECT_NEAR(stamp.Duration(), 0.85, 1e-12);

    Advance(0.95);
    EXPECT_FALSE(panel.activeSelf());
    // The From value is on the transform already, although the delay is still running.
    EXPECT_EQ(scale(), 0.2f);
    // The first 0.05 ends the delay and the 0.7 plays the joined pair exactly to its end.
    Advance(0.05 + 0.7);
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_EQ(scale(), 1.5f);
    EXPECT_EQ(group.alpha, 1.f);
    runner.Advance(0.075, 0.075);
    EXPECT_NEAR(scale(), 1.25f, 1e-4f);  // halfway from 1.5, not from 0.2
    runner.Advance(0.075, 0.075);
    EXPECT_EQ(scale(), 1.f);
    EXPECT_EQ(runner.activeCount(), 0u);
}

TEST_F(SequenceTest, CallbacksRunInTimelineOrderAndLoopsRestartTheTimeline) {
    Sequence s = MakeSequence();
    // Appended entries each start where the timeline ends so far: the fade fills 0 to 0.2, the
    // interval runs to 0.3 and "end" sits there. InsertCallback goes by absolute time, so "mid"
    // falls inside the interval.
    s.AppendCallback([&] { log.push_back("start"); })
        .Append(Fade(0, 0.2).SetEase(Ease::Linear).OnComplete([&] { log.push_back("faded"); }))
        .AppendInterval(0.1)
        .InsertCallback(0.25, [&] { log.push_back("mid"); })
        .AppendCallback([&] { log.push_back("end"); })
        .SetLoops(2)
        .OnComplete([&] { log.push_back("done"); });
    Advance(0.3);
    // The nested tween's own OnComplete runs in its place, while that of the sequence waits for
    // the second loop.
    EXPECT_EQ(log, (std::vector<std::string>{"start", "faded", "mid", "end"}));
    Advance(0.1);
    EXPECT_NEAR(group.alpha, 0.5f, 1e-5f);  // second cycle: faded back from 1 again
    Advance(0.2);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "faded", "mid", "end", "start", "faded",
                                             "mid", "end", "done"}));
}

TEST_F(SequenceTest, StoppingATargetInsideASequenceLetsTheRestGoOn) {
    GameObject& other = rt.scenes().activeScene().CreateObject("Other");
    Sequence s = MakeSequence();
    s.Append(TweenLocalPosition(other.transform(), {1, 0, 0}, 0.5).SetEase(Ease::Linear))
        .Join(Fade(0, 0.5).SetEase(Ease::Linear))
        .OnComplete([&] { log.push_back("done"); });
    Advance(0.25);
    EXPECT_EQ(KillTweens(panel), 1);  // the fade targets the panel's component
    Advance(0.25);
    // Stopped at 0.25 of 0.5 s, alpha keeps its halfway value and does not jump to 0.
    EXPECT_NEAR(group.alpha, 0.5f, 1e-5f);
    EXPECT_EQ(other.transform().localPosition().x, 1.f);
    EXPECT_EQ(log, std::vector<std::string>{"done"});
}

TEST_F(SequenceTest, ADestroyedTargetDropsOutAndTheSequenceFinishes) {
    GameObject& doomed = rt.scenes().activeScene().CreateObject("Doomed");
    Sequence s = MakeSequence();
    s.Append(TweenLocalPosition(doomed.transform(), {1, 0, 0}, 1))
        .Join(Fade(0, 1).SetEase(Ease::Linear))
        .OnComplete([&] { log.push_back("done"); });
    rt.Frame(0.25);
    Destroy(doomed);
    // Thirty frames add a full second to the 0.25 s already run, which takes the 1 s timeline past
    // its end.
    for (int i = 0; i < 30; ++i)
        rt.Frame(1.0 / 30);
    EXPECT_EQ(group.alpha, 0.f);
    EXPECT_EQ(log, std::vector<std::string>{"done"});

    // A sequence with its own target stops with it.
    Sequence owned = MakeSequence().SetTarget(TweenTarget::Of(group));
    owned.Append(Fade(1, 1)).OnComplete([&] { log.push_back("owned"); });
    rt.Frame(0.25);
    Destroy(group);
    for (int i = 0; i < 30; ++i)
        rt.Frame(1.0 / 30);
    EXPECT_FALSE(owned.IsActive());
    // The last entry is still the one from the first sequence: losing its target ends owned
    // without running its callback.
    EXPECT_EQ(log.back(), "done");
}

TEST_F(SequenceTest, KillAllWithCompleteFinishesEveryTimeline) {
    Sequence s = MakeSequence();
    s.Append(TweenScale(panel.transform(), 3, 1)).Append(Fade(0, 1));
    s.OnComplete([&] { log.push_back("done"); });
    DelayedCall(2, [&] { log.push_back("called"); });
    runner.Advance(0.1, 0.1);
    // The sequence and the delayed call make 2; the nested tweens are not counted. At 0.1 s the
    // second tween has not begun, yet completing still takes alpha to 0.
    EXPECT_EQ(KillAllTweens(true), 2);
    EXPECT_EQ(scale(), 3.f);
    EXPECT_EQ(group.alpha, 0.f);
    EXPECT_EQ(log, (std::vector<std::string>{"done", "called"}));
    EXPECT_EQ(runner.activeCount(), 0u);
}

TEST_F(SequenceTest, MisuseIsRefusedWithAReason) {
    Sequence s = MakeSequence();
    // A tween without an end would leave whatever is appended after it with no start time.
    Tween endless = Fade(0, 1).SetLoops(kEndlessLoops);
    EXPECT_THROW(s.Append(endless), std::invalid_argument);
    EXPECT_THROW(s.Append(Tween{}), std::invalid_argument);
    EXPECT_THROW(s.Append(s), std::invalid_argument);
    EXPECT_THROW(s.SetLoops(2, LoopType::Yoyo), std::invalid_argument);
    Tween inner = Fade(0, 1);
    s.Append(inner);
    // Once nested, inner belongs to s: it cannot be added a second time, nor can its own settings
    // change.
    EXPECT_THROW(s.Append(inner), std::invalid_argument);
    EXPECT_THROW(inner.SetDelay(1), std::logic_error);
    Tween running = Fade(1, 1);
    // This step starts running, and s along with it, which the last check below depends on.
    runner.Advance(0.1, 0.1);
    EXPECT_THROW(MakeSequence().Append(running), std::invalid_argument);
    try {
        s.AppendInterval(1);
        FAIL();
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("started"), std::string::npos) << e.what();
    }
}

}  // namespace
