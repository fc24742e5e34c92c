/*
 * Measures the tween runner on its own: setup fills a fresh Runtime with endlessly looping tweens,
 * and the timed loop calls only the runner's Advance with 1/30 s steps, not a whole frame. Because
 * no tween finishes, the load stays the same however many iterations the library picks.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/tween/tweens.h"

namespace {

// One frame of 1,000 running tweens: half move transforms, half drive values through a
// setter (the way sprite colours and canvas groups are tweened), all looping for ever.
void BM_TweenUpdate1000(benchmark::State& state) {
    engine::Runtime rt;
    auto& runner = rt.Get<engine::TweenRunner>();
    auto& scene = rt.scenes().activeScene();
    // Sized once and never grown, since the getters and setters below keep raw pointers to its
    // elements.
    std::vector<float> values(500);
    for (int i = 0; i < 500; ++i) {
        auto& object = scene.CreateObject("Tweened");
        // Durations run from 1.0 to 1.499 s, so the loops drift apart instead of all wrapping in
        // the same frame.
        engine::TweenLocalPosition(object.transform(), {10, 5, 0}, 1.0 + i * 0.001)
            .SetEase(engine::Ease::OutCubic)
            .SetLoops(engine::kEndlessLoops);
        float* v = &values[static_cast<size_t>(i)];
        engine::TweenFloat(
            engine::TweenTarget::Of(object), [v] { return *v; }, [v](float x) { *v = x; }, 1,
            0.5 + i * 0.001)
            .SetLoops(engine::kEndlessLoops, engine::LoopType::Yoyo);
    }
    for (auto _ : state) {
        runner.Advance(1.0 / 30, 1.0 / 30);
        benchmark::DoNotOptimize(values.data());
    }
    state.counters["tweens"] = static_cast<double>(runner.activeCount());
}
BENCHMARK(BM_TweenUpdate1000);

// A sequence-heavy frame: 200 looping sequences of five tweens each.
void BM_SequenceUpdate200x5(benchmark::State& state) {
    engine::Runtime rt;
    auto& runner = rt.Get<engine::TweenRunner>();
    auto& scene = rt.scenes().activeScene();
    for (int i = 0; i < 200; ++i) {
        auto& t = scene.CreateObject("Panel").transform();
        engine::Sequence s = engine::MakeSequence();
        // The first scale and the rotation fill 0 to 0.2 s, the second scale 0.2 to 0.4, the
        // inserted move 0.1 to 0.4 and the last move 0.4 to 0.6.
        s.Append(engine::TweenScale(t, 1.5f, 0.2))
            .Join(engine::TweenLocalRotation(t, 90, 0.2))
            .Append(engine::TweenScale(t, 1, 0.2))
            .Insert(0.1, engine::TweenLocalPosition(t, {1, 1, 0}, 0.3))
            .Append(engine::TweenLocalPosition(t, {0, 0, 0}, 0.2))
            .SetLoops(engine::kEndlessLoops);
    }
    for (auto _ : state)
        runner.Advance(1.0 / 30, 1.0 / 30);
}
BENCHMARK(BM_SequenceUpdate200x5);

}  // namespace

BENCHMARK_MAIN();
