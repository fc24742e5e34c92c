#pragma once

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/ref.h"

namespace engine {
class DistanceJoint2D;
class LineRenderer;
}  // namespace engine

namespace Gravewick {

/// A balloon (tag "Balloon") tied by a distance joint to what it lifts, pulling up with a
/// constant force and drawing its string. A knife pops it: the costume's burst effect at the
/// contact, "Balloon_Explosion" where the balloon is, and the lifted body is free.
/// Template: a rigid body, a constant force and a sprite renderer; fields "distanceJoint" and
/// "lineRenderer" (paths of the objects carrying them).
class Balloon : public engine::Component {
public:
    ENGINE_COMPONENT(Balloon)

    static constexpr float kLift = 25;        ///< N, world up
    static constexpr double kGrowTime = 0.5;  ///< s

    engine::Ref<engine::DistanceJoint2D> distanceJoint;
    engine::Ref<engine::LineRenderer> lineRenderer;  ///< the string, two points

    void Start() override;
    void Update() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void Deserialize(engine::FieldReader& fields) override;

private:
    bool popped_ = false;
};

}  // namespace Gravewick
