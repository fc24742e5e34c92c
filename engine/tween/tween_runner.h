#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "engine/core/subsystem.h"
#include "engine/core/transform.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_record.h"

namespace engine {

/// The transform property a transform tween writes.
enum class TransformChannel {
    Position,  ///< world position
    LocalPosition,
    LocalScale,
    Rotation,       ///< world rotation, degrees
    LocalRotation,  ///< degrees
};

/// Runs every tween and sequence of a Runtime, once per frame after LateUpdate; reach it with
/// Runtime::Current().Get<TweenRunner>() or the helpers in tweens.h. Tweens live in a pool
/// whose slots are reused, so a running tween costs no allocation per frame.
class TweenRunner : public Subsystem {
public:
    TweenRunner() = default;
    TweenRunner(const TweenRunner&) = delete;
    TweenRunner& operator=(const TweenRunner&) = delete;

    /// Advances by the current Runtime's frame time (scaled and unscaled).
    void AnimateFrame() override;
    /// Advances scaled tweens by `scaledSeconds` and unscaled ones by `unscaledSeconds`.
    /// Tweens made during this call start moving in the next one.
    void Advance(double scaledSeconds, double unscaledSeconds);

    /// Stops the tweens whose target is `target` or one of its components (also inside
    /// sequences, which go on without them). With `complete` they jump to their end values
    /// and run their completion callbacks first. Returns how many were stopped.
    int Kill(const Object& target, bool complete = false);
    int Kill(const Transform& target, bool complete = false) {
        return Kill(target.gameObject(), complete);
    }
    /// Stops every tween and sequence.
    int KillAll(bool complete = false);

    /// Tweens and sequences driven by the runner itself (not those inside sequences).
    size_t activeCount() const;

    Ease defaultEase() const { return defaultEase_; }
    void SetDefaultEase(Ease ease) { defaultEase_ = ease; }

    /// A tween of `dims` floats (1 to 4) read by `get` and written by `set`, towards `end`
    /// over `seconds`. Throws std::invalid_argument for a negative or non-finite duration.
    Tween AddValueTween(TweenTarget target, int dims, std::function<void(float*)> get,
                        std::function<void(const float*)> set, std::array<float, 4> end,
                        double seconds);
    /// A tween of a transform property; rotations use end[0] (degrees) and `mode`.
    Tween AddTransformTween(Transform& transform, TransformChannel channel,
                            std::array<float, 4> end, double seconds,
                            RotateMode mode = RotateMode::Fast);
    /// Moves along straight segments from the position at start through `waypoints`, at
    /// even speed over the whole length (world or local position).
    Tween AddPathTween(Transform& transform, bool local, std::vector<Vec3> waypoints,
                       double seconds);
    Sequence AddSequence();

private:
    friend class TweenHandle;
    friend class Tween;
    friend class Sequence;
    using Record = tween_detail::TweenRecord;

    /// The live record a handle names, or null.
    Record* Find(uint32_t index, uint32_t generation);
    const Record* Find(uint32_t index, uint32_t generation) const;
    uint32_t Allocate(double seconds);
    void Step(uint32_t index, double seconds);
    bool StillRunning(uint32_t index) const;
    void Startup(uint32_t index);
    bool Goto(uint32_t index, double position);
    void Apply(Record& r, float linearProgress);
    void EvaluateSequence(uint32_t index, double local);
    void Rewind(uint32_t index);
    void Finish(uint32_t index, bool complete);
    void Read(Record& r, float* out) const;
    void Write(Record& r, const float* values);
    void AddToSequence(uint32_t sequence, double at, const TweenHandle& tween, bool advance);
    void AddCallback(uint32_t sequence, double at, std::function<void()> callback);
    /// Releases dead records and tidies the active list, when no step is running.
    void Collect();
    void Release(uint32_t index);

    std::deque<Record> records_;  ///< stable addresses: callbacks may add tweens mid-step
    std::vector<uint32_t> free_;
    std::vector<uint32_t> active_;  ///< top-level records in creation order, until released
    int depth_ = 0;                 ///< > 0 while stepping or running callbacks
    Ease defaultEase_ = kDefaultEase;
};

}  // namespace engine
