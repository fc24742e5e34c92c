#pragma once

#include <functional>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/transform.h"
#include "engine/core/vec2.h"
#include "engine/core/vec3.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_runner.h"
#include "engine/tween/tween_target.h"

namespace engine {

// Tweens on the current Runtime's TweenRunner. Durations are in seconds; a tween reads its
// start value when it starts (after its delay) and stops by itself when its target object is
// destroyed. Transform tweens have the transform's GameObject as target.

/// World position.
Tween TweenPosition(Transform& transform, Vec3 end, double seconds);
Tween TweenLocalPosition(Transform& transform, Vec3 end, double seconds);
/// Local scale; the float form scales all three axes alike.
Tween TweenScale(Transform& transform, Vec3 end, double seconds);
Tween TweenScale(Transform& transform, float end, double seconds);
/// World or local rotation in degrees; FastBeyond360 turns by the written amount, so an end
/// of −360 from 0 makes one full clockwise turn.
Tween TweenRotation(Transform& transform, float endDegrees, double seconds,
                    RotateMode mode = RotateMode::Fast);
Tween TweenLocalRotation(Transform& transform, float endDegrees, double seconds,
                         RotateMode mode = RotateMode::Fast);
/// Straight segments from where the object stands through `waypoints` (all three axes), at
/// even speed along the whole length.
Tween TweenPath(Transform& transform, std::vector<Vec3> waypoints, double seconds);
Tween TweenLocalPath(Transform& transform, std::vector<Vec3> waypoints, double seconds);

/// Any value reached through a getter and a setter: a colour's alpha, a canvas group's
/// transparency, a texture offset. `target` is what owns the value (see TweenTarget).
Tween TweenFloat(TweenTarget target, std::function<float()> get, std::function<void(float)> set,
                 float end, double seconds);
Tween TweenVec2(TweenTarget target, std::function<Vec2()> get, std::function<void(Vec2)> set,
                Vec2 end, double seconds);
Tween TweenVec3(TweenTarget target, std::function<Vec3()> get, std::function<void(Vec3)> set,
                Vec3 end, double seconds);
/// All four components, linearly.
Tween TweenColor(TweenTarget target, std::function<Color()> get, std::function<void(Color)> set,
                 Color end, double seconds);
/// Only the alpha of a colour (a fade); red, green and blue stay as the setter finds them.
Tween TweenAlpha(TweenTarget target, std::function<Color()> get, std::function<void(Color)> set,
                 float endAlpha, double seconds);

/// An empty sequence to fill with Append, Join, Insert and callbacks.
Sequence MakeSequence();
/// Runs `callback` once after `seconds` (game time unless SetUnscaled).
Sequence DelayedCall(double seconds, std::function<void()> callback);

/// Stops the tweens of `target` and its components (see TweenRunner::Kill).
int KillTweens(const Object& target, bool complete = false);
int KillTweens(const Transform& target, bool complete = false);
/// Stops every tween of the current Runtime.
int KillAllTweens(bool complete = false);

}  // namespace engine
