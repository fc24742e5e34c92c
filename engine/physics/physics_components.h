#pragma once

namespace engine {

class ComponentRegistry;

/// Registers "Rigidbody2D", "BoxCollider2D", "CircleCollider2D", "PolygonCollider2D",
/// "EdgeCollider2D", "HingeJoint2D", "DistanceJoint2D", "ConstantForce2D" and
/// "SurfaceEffector2D" for templates and scenes.
void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace engine
