#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/transform.h"
#include "engine/core/vec3.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_target.h"

namespace engine::tween_detail {

inline constexpr uint32_t kNoRecord = UINT32_MAX;

/// What a tween writes to.
enum class Channel : uint8_t {
    None,  ///< a sequence or an interval
    Custom,
    Position,
    LocalPosition,
    LocalScale,
    Rotation,
    LocalRotation,
    Path,
    LocalPath,
};

enum class State : uint8_t {
    Free,     ///< an unused slot
    Fresh,    ///< created, not started
    Running,  ///< started (also while in a sequence)
    Dead,     ///< completed or stopped; released at the end of the runner's step
};

/// One entry of a sequence's timeline: a nested tween or a callback.
struct SequenceItem {
    double at = 0;  ///< seconds from the start of the timeline
    uint32_t child = kNoRecord;
    std::function<void()> callback;
    bool done = false;  ///< the child finished in the current cycle
};

/// The state of one tween or sequence, kept in the runner's pool.
struct TweenRecord {
    uint32_t generation = 0;
    State state = State::Free;
    Channel channel = Channel::None;
    bool isSequence = false;
    bool nested = false;  ///< driven by a sequence, not by the runner
    bool started = false;
    bool unscaled = false;
    bool relative = false;
    bool hasFrom = false;
    uint8_t dims = 0;
    Ease ease = kDefaultEase;
    LoopType loopType = LoopType::Restart;
    RotateMode rotateMode = RotateMode::Fast;
    int loops = 1;          ///< cycles; kEndlessLoops for endless
    int cycle = -1;         ///< the cycle last evaluated
    double delay = 0;       ///< seconds
    double duration = 0;    ///< seconds of one cycle
    double elapsed = 0;     ///< seconds since the tween was first stepped, delay included
    double lastLocal = -1;  ///< sequences: the timeline time last evaluated in this cycle
    double lastStart = 0;   ///< sequences: where the item added last starts (for Join)
    std::array<float, 4> from{};
    std::array<float, 4> to{};
    TweenTarget target;
    Transform* transform = nullptr;
    std::function<void(float*)> get;
    std::function<void(const float*)> set;
    std::function<void()> onStart;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
    std::vector<Vec3> path;           ///< waypoints; the start point is put first at start-up
    std::vector<float> pathDistance;  ///< distance along the path to each point, world units
    std::vector<SequenceItem> items;

    bool live() const { return state == State::Fresh || state == State::Running; }
    /// Seconds of all cycles (delay excluded); infinity when endless.
    double TotalDuration() const;
};

}  // namespace engine::tween_detail
