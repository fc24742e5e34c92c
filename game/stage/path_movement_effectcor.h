#pragma once

#include <vector>

#include "engine/core/vec2.h"
#include "game/stage/entity_type.h"
#include "game/stage/physics_effector.h"

namespace Gravewick {

/// Carries its entity along a polyline of world points at a constant speed: once, in a loop
/// (straight back to the first point) or back and forth. Bodies that land on the entity ride
/// along as its children until they leave it; ground shapes are never taken.
class PathMovementEffectcor : public PhysicsEffector {
public:
    ENGINE_COMPONENT(PathMovementEffectcor)

    float Speed = 0;                  ///< world units per second
    std::vector<engine::Vec2> Paths;  ///< world points, in order
    bool isLoop = true;
    Gravewick::LoopType loopType = Gravewick::LoopType::Loop;
    int loopCount = 0;  ///< passes completed
    int pathIndex = 0;  ///< the point being headed for
    bool reverse = false;

    std::string_view Name() const override { return "PathMovement"; }
    /// Reads "Speed", "Loop", "LoopType" (name or number) and "Paths". Throws SettingError.
    void SetValue(const engine::JsonValues& values,
                  const std::vector<engine::Ref<Entity>>& entityModels) override;
    std::optional<engine::JsonValues> GetValue(
        const std::vector<engine::Ref<Entity>>& entityModels) const override;

    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnCollisionExit2D(const engine::Collision2D& collision) override;

private:
    engine::GameObject& Moved() const;
    /// The rider a contact names, or null when it has no body, is ground or is the mover.
    engine::GameObject* Rider(const engine::Collision2D& collision) const;
};

}  // namespace Gravewick
