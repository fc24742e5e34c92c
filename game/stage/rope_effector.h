#pragma once

#include "engine/core/ref.h"
#include "engine/core/vec2.h"
#include "game/stage/physics_effector.h"

namespace engine {
class DistanceJoint2D;
class LineRenderer;
}  // namespace engine

namespace Gravewick {

/// Ties its entity to another with a distance joint that only limits the greatest distance,
/// and draws a straight line between the two anchor points. It cannot be cut; the line stops
/// following once either entity is gone. A line renderer and a distance joint are added to
/// the object with the effector when it has none.
class RopeEffector : public PhysicsEffector {
public:
    ENGINE_COMPONENT(RopeEffector)

    // Taken again from the object by the export as well.
    mutable engine::Ref<engine::LineRenderer> lineRenderer;
    mutable engine::Ref<engine::DistanceJoint2D> distanceJoint;
    engine::Ref<engine::Rigidbody2D> connectedBody;
    engine::Vec2 anchor;           ///< on the own body, in its space
    engine::Vec2 connectedAnchor;  ///< on the connected body, in its space
    float distance = 0;            ///< greatest distance between the anchors (m)

    std::string_view Name() const override { return "Rope"; }
    /// Reads "ConnectedID", "Distance", "Anchor" and "ConnectedAnchor" and sets the joint up.
    /// Throws SettingError for a missing setting or an ID that names no entity.
    void SetValue(const engine::JsonValues& values,
                  const std::vector<engine::Ref<Entity>>& entityModels) override;
    std::optional<engine::JsonValues> GetValue(
        const std::vector<engine::Ref<Entity>>& entityModels) const override;

    void Awake() override;
    void Update() override;
};

}  // namespace Gravewick
