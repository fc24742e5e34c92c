/*
 * Moves one object toward the current path point by a fixed-length step at each physics update and
 * picks the next point on arrival. SetValue replaces the points and loop settings, Start puts the
 * index back to the first point, and FixedUpdate then advances pathIndex, reverse and loopCount.
 * The collision callbacks attach other bodies to the same object that FixedUpdate moves, which is
 * why both go through Moved.
 */
#include "game/stage/path_movement_effectcor.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/stage/jvector.h"
#include "game/stage/setting_values.h"

namespace Gravewick {

void PathMovementEffectcor::SetValue(const engine::JsonValues& values,
                                     const std::vector<engine::Ref<Entity>>& /*entityModels*/) {
    const std::string owner = gameObject().HierarchyPath() + " (PathMovement effector)";
    Speed = RequireSetting<float>(values, "Speed", owner);
    isLoop = RequireSetting<bool>(values, "Loop", owner);
    loopType = RequireSetting<Gravewick::LoopType>(values, "LoopType", owner);
    Paths.clear();
    for (const JVector2& p : RequireSetting<std::vector<JVector2>>(values, "Paths", owner))
        Paths.push_back(p.ToVector2());
}

std::optional<engine::JsonValues> PathMovementEffectcor::GetValue(
    const std::vector<engine::Ref<Entity>>& /*entityModels*/) const {
    std::vector<JVector2> points;
    for (engine::Vec2 p : Paths)
        points.emplace_back(p);
    engine::JsonValues out;
    out["Speed"] = Speed;
    out["Loop"] = isLoop;
    out["LoopType"] = SettingJson(loopType);
    out["Paths"] = SettingJson(points);
    return out;
}

void PathMovementEffectcor::Start() {
    pathIndex = 0;
}

engine::GameObject& PathMovementEffectcor::Moved() const {
    engine::Rigidbody2D* body = Target.get();
    return body ? body->gameObject() : gameObject();
}

void PathMovementEffectcor::FixedUpdate() {
    // With looping off, the first completed pass ends the movement for good, since nothing in this
    // class sets loopCount back to 0.
    if (!isLoop && loopCount > 0)
        return;
    const int count = static_cast<int>(Paths.size());
    // Covers an empty path too: with count 0 even index 0 is out of range.
    if (pathIndex < 0 || pathIndex >= count)
        return;
    engine::Transform& t = Moved().transform();
    const engine::Vec2 goal = Paths[static_cast<size_t>(pathIndex)];
    const engine::Vec3 from = t.position();
    const engine::Vec3 to{goal.x, goal.y, 0};
    const engine::Vec3 delta = to - from;
    const float length = delta.Length();
    const float step = Speed * static_cast<float>(engine::Time::fixedDeltaTime());
    // The last step is cut short so the point is hit exactly instead of overshot. At Speed 2 and a
    // 0.02 s step, step is 0.04: a remaining 0.03 lands on the goal, a remaining 0.1 advances by
    // 0.04. A zero length must not reach the division.
    const engine::Vec3 next = (length <= step || length == 0) ? to : from + delta * (step / length);
    t.SetPosition(next);

    const engine::Vec2 off = next.xy() - goal;
    if (off.SqrLength() >= 9.9999994e-11f)
        return;
    pathIndex = reverse ? pathIndex - 1 : pathIndex + 1;
    // Back and forth over three points: arriving at index 2 gives 3, so loopCount rises, reverse
    // is set and the index returns to 2; the next step has no distance left and moves on to 1.
    if (pathIndex == count) {
        ++loopCount;
        if (loopType == Gravewick::LoopType::Loop) {
            pathIndex = 0;
        } else {
            reverse = true;
            pathIndex = count - 1;
        }
    } else if (pathIndex == 0) {
        reverse = false;
        ++loopCount;
    }
}

// Entering and leaving share this filter, so both refuse the same contacts.
engine::GameObject* PathMovementEffectcor::Rider(const engine::Collision2D& collision) const {
    if (!collision.otherRigidbody)
        return nullptr;
    engine::GameObject& rider = collision.otherRigidbody->gameObject();
    if (rider.CompareTag("Ground") || &rider == &Moved())
        return nullptr;
    return &rider;
}

void PathMovementEffectcor::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (engine::GameObject* rider = Rider(collision))
        rider->SetParent(&Moved(), true);
}

void PathMovementEffectcor::OnCollisionExit2D(const engine::Collision2D& collision) {
    if (engine::GameObject* rider = Rider(collision))
        rider->SetParent(nullptr, true);
}

}  // namespace Gravewick
