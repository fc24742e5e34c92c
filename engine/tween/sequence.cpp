/*
 * Puts tweens and callbacks on a sequence's timeline by choosing a start time and passing it to
 * the runner. Each method first looks its record up by index and generation; when the sequence is
 * gone the call adds nothing and still returns the sequence, so a chain can go on.
 */
#include "engine/tween/sequence.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/tween/tween_runner.h"

namespace engine {

Sequence& Sequence::Append(const TweenHandle& tween) {
    if (auto* s = runner_ ? runner_->Find(index_, generation_) : nullptr)
        runner_->AddToSequence(index_, s->duration, tween, true);
    return *this;
}

Sequence& Sequence::Join(const TweenHandle& tween) {
    // After appending tweens of 2 and then 1 seconds, without delays or loops, lastStart is 2 and
    // the duration 3: Join starts its tween at 2, where Append would start it at 3.
    if (auto* s = runner_ ? runner_->Find(index_, generation_) : nullptr)
        runner_->AddToSequence(index_, s->lastStart, tween, false);
    return *this;
}

Sequence& Sequence::Insert(double seconds, const TweenHandle& tween) {
    if (runner_ && runner_->Find(index_, generation_))
        runner_->AddToSequence(index_, seconds, tween, false);
    return *this;
}

Sequence& Sequence::AppendInterval(double seconds) {
    // Tested before the lookup, so a bad value throws even when the sequence has ended. NaN is not
    // below 0, hence the separate isfinite test.
    if (!std::isfinite(seconds) || seconds < 0)
        throw std::invalid_argument(
            "tween sequence: an interval must be a finite number of seconds >= 0, got " +
            std::to_string(seconds));
    auto* s = runner_ ? runner_->Find(index_, generation_) : nullptr;
    if (!s)
        return *this;
    if (s->started)
        throw std::logic_error("tween sequence: items cannot be added once it has started");
    if (s->nested)
        throw std::logic_error(
            "tween sequence: fill a sequence before putting it into another sequence");
    // An interval is only added length, with no item of its own. From a duration of 2, an interval
    // of 0.5 makes the next Append start at 2.5, while lastStart, and with it Join, stays where it
    // was.
    s->duration += seconds;
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (auto* s = runner_ ? runner_->Find(index_, generation_) : nullptr)
        runner_->AddCallback(index_, s->duration, std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(double seconds, std::function<void()> callback) {
    if (runner_ && runner_->Find(index_, generation_))
        runner_->AddCallback(index_, seconds, std::move(callback));
    return *this;
}

}  // namespace engine
