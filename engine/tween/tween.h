#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/color.h"
#include "engine/core/vec3.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_target.h"

namespace engine {

class TweenRunner;

/// How a looping tween starts its next cycle.
enum class LoopType {
    Restart,  ///< jumps back to the start value
    Yoyo,     ///< plays backwards, then forwards again (single tweens only)
};

/// How a rotation tween reads its end angle.
enum class RotateMode {
    Fast,           ///< the shortest way to the end angle, at most half a turn
    FastBeyond360,  ///< the end angle as written: −360 from 0 is one full clockwise turn
};

/// Endless loops for SetLoops.
inline constexpr int kEndlessLoops = -1;

/// A handle to a running tween or sequence. Handles are cheap to copy; once the tween has
/// completed or was stopped, every operation on its handle does nothing and IsActive() is
/// false. A handle must not outlive the Runtime whose tweens it names.
class TweenHandle {
public:
    TweenHandle() = default;

    /// True while the tween exists: waiting for its delay, running, or inside a sequence.
    bool IsActive() const;
    /// Stops the tween. With `complete` it first jumps to its end value and runs its
    /// completion callback (tweens with endless loops just stop).
    void Kill(bool complete = false);
    void Complete() { Kill(true); }
    /// Seconds of one cycle, or of all cycles with `includeLoops` (infinity when endless);
    /// delays are not included. 0 for a gone tween.
    double Duration(bool includeLoops = true) const;

protected:
    TweenHandle(TweenRunner* runner, uint32_t index, uint32_t generation)
        : runner_(runner), index_(index), generation_(generation) {}

    void SetEaseImpl(Ease ease);
    void SetDelayImpl(double seconds);
    void SetLoopsImpl(int loops, LoopType type);
    void SetUnscaledImpl(bool unscaled);
    void SetTargetImpl(TweenTarget target);
    void OnStartImpl(std::function<void()> callback);
    void OnUpdateImpl(std::function<void()> callback);
    void OnCompleteImpl(std::function<void()> callback);

    friend class TweenRunner;
    friend class Sequence;
    TweenRunner* runner_ = nullptr;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

/// The settings every tween and sequence shares; each returns the handle for chaining.
/// Delay and loops are fixed once the tween is in a sequence or has started.
template <class Self>
class TweenSettings : public TweenHandle {
public:
    /// The easing curve (tweens start with the runner's default ease, OutQuad unless changed;
    /// sequences with Linear).
    Self& SetEase(Ease ease) { return SetEaseImpl(ease), self(); }
    /// Seconds to wait before the tween starts; it reads its start value when it starts.
    Self& SetDelay(double seconds) { return SetDelayImpl(seconds), self(); }
    /// Number of cycles; kEndlessLoops (−1) repeats until stopped.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
        return SetLoopsImpl(loops, type), self();
    }
    /// Runs on unscaled time, so it moves while the time scale is 0 (paused game).
    Self& SetUnscaled(bool unscaled = true) { return SetUnscaledImpl(unscaled), self(); }
    /// Makes the tween stop with `target` and answer to stopping by that target.
    Self& SetTarget(TweenTarget target) { return SetTargetImpl(std::move(target)), self(); }
    /// When the tween starts (after its delay), once.
    Self& OnStart(std::function<void()> callback) {
        return OnStartImpl(std::move(callback)), self();
    }
    /// After every step in which the tween moved.
    Self& OnUpdate(std::function<void()> callback) {
        return OnUpdateImpl(std::move(callback)), self();
    }
    /// When the last cycle ends; not when the tween is stopped without completing.
    Self& OnComplete(std::function<void()> callback) {
        return OnCompleteImpl(std::move(callback)), self();
    }

protected:
    TweenSettings() = default;
    TweenSettings(TweenRunner* runner, uint32_t index, uint32_t generation)
        : TweenHandle(runner, index, generation) {}

private:
    Self& self() { return static_cast<Self&>(*this); }
};

/// A tween of one value (a transform property, a path, or any float, Vec2, Vec3 or Colour
/// reached through a getter and a setter).
class Tween : public TweenSettings<Tween> {
public:
    Tween() = default;

    /// Starts from `value` instead of the current value, and sets it at once. The type must
    /// match the tweened value (float for floats and rotations, Vec3 for positions and
    /// scales, …); a mismatch, or a path tween, throws std::invalid_argument.
    Tween& From(float value);
    Tween& From(Vec2 value);
    Tween& From(Vec3 value);
    Tween& From(Color value);
    /// Treats the end value as an offset from the start value.
    Tween& SetRelative(bool relative = true);

private:
    friend class TweenRunner;
    Tween(TweenRunner* runner, uint32_t index, uint32_t generation)
        : TweenSettings(runner, index, generation) {}
    Tween& FromValues(const float* values, int dims);
};

}  // namespace engine
