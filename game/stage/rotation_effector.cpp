/*
 * Turns an object by Speed times the fixed time step: at Speed 90 and a 0.02 s step, 1.8 degrees
 * per update.
 */
#include "game/stage/rotation_effector.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody2d.h"
#include "game/stage/setting_values.h"

namespace Gravewick {

void RotationEffector::SetValue(const engine::JsonValues& values,
                                const std::vector<engine::Ref<Entity>>& /*entityModels*/) {
    Speed = RequireSetting<float>(values, "Speed",
                                  gameObject().HierarchyPath() + " (Rotation effector)");
}

std::optional<engine::JsonValues> RotationEffector::GetValue(
    const std::vector<engine::Ref<Entity>>& /*entityModels*/) const {
    return engine::JsonValues{{"Speed", Speed}};
}

void RotationEffector::FixedUpdate() {
    const float angle =
        transform().rotation() + Speed * static_cast<float>(engine::Time::fixedDeltaTime());
    // The new angle goes through the body when there is one, so that the physics side is told of
    // the turn; the transform is written directly only for an object without a rigid body.
    if (engine::Rigidbody2D* body = Target.get())
        body->SetRotation(angle);
    else
        transform().SetRotation(angle);
}

}  // namespace Gravewick
