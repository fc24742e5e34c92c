/*
 * Lets callers change, query and stop tweens whose records are kept by a TweenRunner. Each call
 * finds its record by index and generation, and when there is none it does nothing or returns a
 * neutral value. Code that may lead to the release of records runs between raising and lowering
 * the runner's depth_, followed by Collect; Kill and FromValues both keep this order.
 */
#include "engine/tween/tween.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/tween/tween_runner.h"

namespace engine {

using tween_detail::Channel;

bool TweenHandle::IsActive() const {
    return runner_ && runner_->Find(index_, generation_);
}

// Killing an ended tween returns early, so a second Kill has no effect. Raising depth_ holds
// releases back while Finish works on the record, and Collect comes after the depth is lowered so
// that they can then take place.
void TweenHandle::Kill(bool complete) {
    if (!IsActive())
        return;
    ++runner_->depth_;
    runner_->Finish(index_, complete);
    --runner_->depth_;
    runner_->Collect();
}

// Without loops this is the length of a single pass. An ended tween gives 0, so use IsActive to
// tell it from a tween that has no length.
double TweenHandle::Duration(bool includeLoops) const {
    const auto* r = runner_ ? runner_->Find(index_, generation_) : nullptr;
    if (!r)
        return 0;
    return includeLoops ? r->TotalDuration() : r->duration;
}

void TweenHandle::SetEaseImpl(Ease ease) {
    if (auto* r = runner_ ? runner_->Find(index_, generation_) : nullptr)
        r->ease = ease;
}

void TweenHandle::SetDelayImpl(double seconds) {
    // The check comes before the lookup, so a bad delay throws even for an ended tween. NaN would
    // slip past a plain `seconds < 0`.
    if (!std::isfinite(seconds) || seconds < 0)
        throw std::invalid_argument(
            "tween: the delay must be a finite number of seconds >= 0, got " +
            std::to_string(seconds));
    auto* r = runner_ ? runner_->Find(index_, generation_) : nullptr;
    if (!r)
        return;
    // The delay and the loops are fixed once the tween is nested. The ease, target and callback
    // setters have no such check and still change a nested tween's record.
    if (r->nested)
        throw std::logic_error("tween: set the delay before adding the tween to a sequence");
    r->delay = seconds;
}

void TweenHandle::SetLoopsImpl(int loops, LoopType type) {
    // -1 passes as the endless mark; -2 and below throw.
    if (loops < kEndlessLoops)
        throw std::invalid_argument("tween: loops must be -1 (endless) or a count, got " +
                                    std::to_string(loops));
    auto* r = runner_ ? runner_->Find(index_, generation_) : nullptr;
    if (!r)
        return;
    if (r->nested)
        throw std::logic_error("tween: set the loops before adding the tween to a sequence");
    if (r->isSequence && type == LoopType::Yoyo)
        throw std::invalid_argument("tween: a sequence loops by restarting; Yoyo is for tweens");
    // 0 is stored as 1, so both mean a single pass, while -1 is stored unchanged.
    r->loops = loops == 0 ? 1 : loops;
    r->loopType = type;
}

void TweenHandle::SetUnscaledImpl(bool unscaled) {
    if (auto* r = runner_ ? runner_->Find(index_, generation_) : nullptr)
        r->unscaled = unscaled;
}

void TweenHandle::SetTargetImpl(TweenTarget target) {
    if (auto* r = runner_ ? runner_->Find(index_, generation_) : nullptr)
        r->target = std::move(target);
}

void TweenHandle::OnStartImpl(std::function<void()> callback) {
    if (auto* r = runner_ ? runner_->Find(index_, generation_) : nullptr)
        r->onStart = std::move(callback);
}

void TweenHandle::OnUpdateImpl(std::function<void()> callback) {
    if (auto* r = runner_ ? runner_->Find(index_, generation_) : nullptr)
        r->onUpdate = std::move(callback);
}

void TweenHandle::OnCompleteImpl(std::function<void()> callback) {
    if (auto* r = runner_ ? runner_->Find(index_, generation_) : nullptr)
        r->onComplete = std::move(callback);
}

Tween& Tween::From(float value) {
    return FromValues(&value, 1);
}

Tween& Tween::From(Vec2 value) {
    const float v[2] = {value.x, value.y};
    return FromValues(v, 2);
}

Tween& Tween::From(Vec3 value) {
    const float v[3] = {value.x, value.y, value.z};
    return FromValues(v, 3);
}

Tween& Tween::From(Color value) {
    const float v[4] = {value.r, value.g, value.b, value.a};
    return FromValues(v, 4);
}

// Components arrive in the order x, y, z or r, g, b, a. Their number must equal the tween's own:
// From(Vec2) on a tween of three components throws, and the record is still unchanged at that
// point.
Tween& Tween::FromValues(const float* values, int dims) {
    auto* r = runner_ ? runner_->Find(index_, generation_) : nullptr;
    if (!r)
        return *this;
    if (r->channel == Channel::Path || r->channel == Channel::LocalPath)
        throw std::invalid_argument(
            "tween: a path starts where its object stands; it takes no "
            "start value");
    if (dims != r->dims)
        throw std::invalid_argument("tween: the start value has " + std::to_string(dims) +
                                    " components but the tweened value has " +
                                    std::to_string(r->dims));
    for (int i = 0; i < dims; ++i)
        r->from[i] = values[i];
    r->hasFrom = true;
    // The setter is the caller's code: it may stop tweens, so releases wait until it returns.
    ++runner_->depth_;
    // The start value is written at once, so the tweened value jumps to it during the From call
    // and does not wait for the tween's first frame.
    runner_->Write(*r, r->from.data());
    --runner_->depth_;
    // The setter may have stopped this very tween, so `r` must not be used from here on.
    runner_->Collect();
    return *this;
}

// Only the flag is stored; unlike From, this writes nothing to the tweened value.
Tween& Tween::SetRelative(bool relative) {
    if (auto* r = runner_ ? runner_->Find(index_, generation_) : nullptr)
        r->relative = relative;
    return *this;
}

}  // namespace engine
