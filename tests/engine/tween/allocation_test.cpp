#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/tween/tweens.h"

// Counts heap allocations made by this test program while `gCounting` is on. The operators
// stay out of line so the compiler does not pair an inlined free() with a new expression.
namespace {
std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};
}  // namespace

__attribute__((noinline)) void* operator new(std::size_t size) {
    if (gCounting)
        ++gAllocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
__attribute__((noinline)) void* operator new[](std::size_t size) {
    return operator new(size);
}
__attribute__((noinline)) void operator delete(void* p) noexcept {
    std::free(p);
}
__attribute__((noinline)) void operator delete[](void* p) noexcept {
    std::free(p);
}
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
__attribute__((noinline)) void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace engine;

TEST(TweenAllocation, RunningTweensAndSequencesAllocateNothingPerFrame) {
    Runtime rt;
    TweenRunner& runner = rt.Get<TweenRunner>();
    float value = 0;
    for (int i = 0; i < 20; ++i) {
        Transform& t = rt.scenes().activeScene().CreateObject("Moving").transform();
        TweenLocalPosition(t, {1, 2, 3}, 0.5).SetLoops(kEndlessLoops);
        TweenLocalPath(t, {{1, 0, 0}, {1, 1, 0}}, 0.7).SetLoops(3);
        TweenFloat(
            TweenTarget::Of(t.gameObject()), [&] { return value; }, [&](float v) { value = v; }, 1,
            0.3)
            .SetLoops(kEndlessLoops, LoopType::Yoyo);
        Sequence s = MakeSequence();
        s.Append(TweenScale(t, 2, 0.2))
            .Insert(0.1, TweenLocalRotation(t, 720, 0.3, RotateMode::FastBeyond360))
            .AppendCallback([] {})
            .SetLoops(kEndlessLoops);
    }
    runner.Advance(0.01, 0.01);  // start-up reads start values and builds paths

    gCounting = true;
    for (int frame = 0; frame < 120; ++frame)
        runner.Advance(1.0 / 30, 1.0 / 30);
    gCounting = false;
    EXPECT_EQ(gAllocations.load(), 0);
    EXPECT_EQ(runner.activeCount(), 60u);  // the finite path tweens have ended
}

}  // namespace
