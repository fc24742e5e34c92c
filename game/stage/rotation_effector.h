#pragma once

#include "game/stage/physics_effector.h"

namespace Gravewick {

/// Turns its entity at a constant angular speed, at every physics step.
class RotationEffector : public PhysicsEffector {
public:
    ENGINE_COMPONENT(RotationEffector)

    float Speed = 0;  ///< degrees per second, counter-clockwise positive

    std::string_view Name() const override { return "Rotation"; }
    /// Reads "Speed". Throws SettingError.
    void SetValue(const engine::JsonValues& values,
                  const std::vector<engine::Ref<Entity>>& entityModels) override;
    std::optional<engine::JsonValues> GetValue(
        const std::vector<engine::Ref<Entity>>& entityModels) const override;

    void FixedUpdate() override;
};

}  // namespace Gravewick
