// The frame loop's cost per object per frame: 1,000 objects with an Update each.
#include <benchmark/benchmark.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

namespace {

// Turns by 90 per second, which is 3 for a frame of 1/30 s, and writes the result to the
// transform, so each Update does a little real work.
class Spinner : public engine::Component {
public:
    void Update() override {
        angle += 90.0f * static_cast<float>(engine::Time::deltaTime());
        transform().SetLocalRotation(angle);
    }
    float angle = 0;
};

void BM_FrameWithUpdatingObjects(benchmark::State& state) {
    engine::Runtime rt;
    engine::Scene& scene = rt.scenes().activeScene();
    const int64_t count = state.range(0);
    for (int64_t i = 0; i < count; ++i)
        scene.CreateObject("Spinner").AddComponent<Spinner>();
    rt.Frame(1.0 / 30);  // Start runs once, outside the measurement
    for (auto _ : state)
        rt.Frame(1.0 / 30);
    state.SetItemsProcessed(state.iterations() * count);
    // kIsRate divides the object count by the elapsed time and kInvert flips that into seconds per
    // object: 1,000 objects in 50 µs give 5e-8, printed as 50n.
    state.counters["ns_per_object"] =
        benchmark::Counter(static_cast<double>(state.iterations() * count),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithUpdatingObjects)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
