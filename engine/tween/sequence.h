#pragma once

#include <functional>

#include "engine/tween/tween.h"

namespace engine {

/// A timeline of tweens and callbacks, run as one tween: it has its own delay, loops (restart
/// only), time mode, target and callbacks. Tweens put into a sequence leave the runner's own
/// list: the sequence drives them and their own time mode is ignored. Build a sequence
/// completely before its first frame; adding to a started sequence throws std::logic_error.
class Sequence : public TweenSettings<Sequence> {
public:
    Sequence() = default;

    /// Adds `tween` at the end of the timeline.
    Sequence& Append(const TweenHandle& tween);
    /// Adds `tween` at the start time of the item added last (runs alongside it).
    Sequence& Join(const TweenHandle& tween);
    /// Adds `tween` at `seconds` from the start of the timeline; the timeline grows as needed.
    Sequence& Insert(double seconds, const TweenHandle& tween);
    /// Adds an empty stretch of `seconds` at the end.
    Sequence& AppendInterval(double seconds);
    /// Runs `callback` when the timeline reaches its current end / the time `seconds`.
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(double seconds, std::function<void()> callback);

private:
    friend class TweenRunner;
    Sequence(TweenRunner* runner, uint32_t index, uint32_t generation)
        : TweenSettings(runner, index, generation) {}
};

}  // namespace engine
