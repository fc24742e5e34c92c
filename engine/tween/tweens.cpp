/*
 * Starts tweens and sequences on the TweenRunner of the current Runtime. The transform functions
 * pick a channel and pack the end value into four floats, or hand over a list of waypoints. The
 * value functions wrap a typed getter and setter in callbacks that work on a float array, and tell
 * the runner how many of its entries count. No state is kept here: callbacks, waypoints and
 * targets are passed on to the runner, and the caller works with the returned handle.
 */
#include "engine/tween/tweens.h"

#include <stdexcept>
#include <utility>

#include "engine/core/runtime.h"

namespace engine {

namespace {

// Looked up on each call and not cached, so a new tween goes to the Runtime that is current at
// that moment.
TweenRunner& Runner() {
    return Runtime::Current().Get<TweenRunner>();
}

// Widens a vector to the four floats the runner takes; the last entry is padding, so (1, 2, 3)
// becomes {1, 2, 3, 0}.
std::array<float, 4> Values(Vec3 v) {
    return {v.x, v.y, v.z, 0};
}

}  // namespace

Tween TweenPosition(Transform& transform, Vec3 end, double seconds) {
    return Runner().AddTransformTween(transform, TransformChannel::Position, Values(end), seconds);
}

Tween TweenLocalPosition(Transform& transform, Vec3 end, double seconds) {
    return Runner().AddTransformTween(transform, TransformChannel::LocalPosition, Values(end),
                                      seconds);
}

Tween TweenScale(Transform& transform, Vec3 end, double seconds) {
    return Runner().AddTransformTween(transform, TransformChannel::LocalScale, Values(end),
                                      seconds);
}

Tween TweenScale(Transform& transform, float end, double seconds) {
    return TweenScale(transform, Vec3(end, end, end), seconds);
}

// The angle travels in the first entry alone: an end of 90 degrees is passed as {90, 0, 0, 0}.
Tween TweenRotation(Transform& transform, float endDegrees, double seconds, RotateMode mode) {
    return Runner().AddTransformTween(transform, TransformChannel::Rotation, {endDegrees, 0, 0, 0},
                                      seconds, mode);
}

Tween TweenLocalRotation(Transform& transform, float endDegrees, double seconds, RotateMode mode) {
    return Runner().AddTransformTween(transform, TransformChannel::LocalRotation,
                                      {endDegrees, 0, 0, 0}, seconds, mode);
}

// The flag selects the space of the waypoints: false here for world, true in TweenLocalPath for
// local.
Tween TweenPath(Transform& transform, std::vector<Vec3> waypoints, double seconds) {
    return Runner().AddPathTween(transform, false, std::move(waypoints), seconds);
}

Tween TweenLocalPath(Transform& transform, std::vector<Vec3> waypoints, double seconds) {
    return Runner().AddPathTween(transform, true, std::move(waypoints), seconds);
}

Tween TweenFloat(TweenTarget target, std::function<float()> get, std::function<void(float)> set,
                 float end, double seconds) {
    // Checked before the runner is reached, so a missing callback adds no tween. An empty
    // std::function would otherwise throw only when first called, far from the code that passed
    // it.
    if (!get || !set)
        throw std::invalid_argument("tween: a value tween needs both a getter and a setter");
    return Runner().AddValueTween(
        std::move(target), 1, [get = std::move(get)](float* out) { out[0] = get(); },
        [set = std::move(set)](const float* v) { set(v[0]); }, {end, 0, 0, 0}, seconds);
}

Tween TweenVec2(TweenTarget target, std::function<Vec2()> get, std::function<void(Vec2)> set,
                Vec2 end, double seconds) {
    if (!get || !set)
        throw std::invalid_argument("tween: a value tween needs both a getter and a setter");
    return Runner().AddValueTween(
        std::move(target), 2,
        [get = std::move(get)](float* out) {
            // A single getter call fills both entries, so x and y come from the same reading.
            const Vec2 v = get();
            out[0] = v.x, out[1] = v.y;
        },
        [set = std::move(set)](const float* v) { set(Vec2(v[0], v[1])); }, {end.x, end.y, 0, 0},
        seconds);
}

Tween TweenVec3(TweenTarget target, std::function<Vec3()> get, std::function<void(Vec3)> set,
                Vec3 end, double seconds) {
    if (!get || !set)
        throw std::invalid_argument("tween: a value tween needs both a getter and a setter");
    return Runner().AddValueTween(
        std::move(target), 3,
        [get = std::move(get)](float* out) {
            const Vec3 v = get();
            out[0] = v.x, out[1] = v.y, out[2] = v.z;
        },
        [set = std::move(set)](const float* v) { set(Vec3(v[0], v[1], v[2])); }, Values(end),
        seconds);
}

Tween TweenColor(TweenTarget target, std::function<Color()> get, std::function<void(Color)> set,
                 Color end, double seconds) {
    if (!get || !set)
        throw std::invalid_argument("tween: a value tween needs both a getter and a setter");
    return Runner().AddValueTween(
        std::move(target), 4,
        [get = std::move(get)](float* out) {
            const Color c = get();
            out[0] = c.r, out[1] = c.g, out[2] = c.b, out[3] = c.a;
        },
        [set = std::move(set)](const float* v) { set(Color(v[0], v[1], v[2], v[3])); },
        {end.r, end.g, end.b, end.a}, seconds);
}

Tween TweenAlpha(TweenTarget target, std::function<Color()> get, std::function<void(Color)> set,
                 float endAlpha, double seconds) {
    if (!get || !set)
        throw std::invalid_argument("tween: a value tween needs both a getter and a setter");
    // The getter is copied, not moved, because the setter callback needs it too. Each write reads
    // the colour afresh and replaces only its alpha, so changes made to red, green or blue while
    // the fade runs are kept. With a current colour of (1, 0.5, 0, 1) and a step value of 0.25,
    // the setter gets (1, 0.5, 0, 0.25).
    return Runner().AddValueTween(
        std::move(target), 1, [get](float* out) { out[0] = get().a; },
        [get, set = std::move(set)](const float* v) {
            Color c = get();
            c.a = v[0];
            set(c);
        },
        {endAlpha, 0, 0, 0}, seconds);
}

Sequence MakeSequence() {
    return Runner().AddSequence();
}

// The callback is placed behind an interval, so with 2 seconds it sits at the two-second mark of
// the sequence.
Sequence DelayedCall(double seconds, std::function<void()> callback) {
    Sequence s = MakeSequence();
    s.AppendInterval(seconds).AppendCallback(std::move(callback));
    return s;
}

int KillTweens(const Object& target, bool complete) {
    return Runner().Kill(target, complete);
}

int KillTweens(const Transform& target, bool complete) {
    return Runner().Kill(target, complete);
}

int KillAllTweens(bool complete) {
    return Runner().KillAll(complete);
}

}  // namespace engine
