/*
 * Pairs each concrete physics component class with the string it is created by, so a new component
 * needs its header and a line here before it can be found by name.
 */
#include "engine/physics/physics_components.h"

#include "engine/core/component_registry.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/constant_force2d.h"
#include "engine/physics/distance_joint2d.h"
#include "engine/physics/edge_collider2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/physics/surface_effector2d.h"

namespace engine {

void RegisterPhysicsComponents(ComponentRegistry& registry) {
    // The shared bases Collider2D and Joint2D have no entry. Data refers to these strings, so a
    // renamed class should keep its string.
    registry.Register<Rigidbody2D>("Rigidbody2D");
    registry.Register<BoxCollider2D>("BoxCollider2D");
    registry.Register<CircleCollider2D>("CircleCollider2D");
    registry.Register<PolygonCollider2D>("PolygonCollider2D");
    registry.Register<EdgeCollider2D>("EdgeCollider2D");
    registry.Register<HingeJoint2D>("HingeJoint2D");
    registry.Register<DistanceJoint2D>("DistanceJoint2D");
    registry.Register<ConstantForce2D>("ConstantForce2D");
    registry.Register<SurfaceEffector2D>("SurfaceEffector2D");
}

}  // namespace engine
