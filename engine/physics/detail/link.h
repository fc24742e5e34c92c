#pragma once

// Private to engine/physics: the calls between the components and their world that game code
// never makes. PhysicsWorld and the components name Link a friend; nothing else does.

#include "engine/core/vec2.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/distance_joint2d.h"
#include "engine/physics/joint2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"

namespace engine {
class ConstantForce2D;
class GameObject;
class SurfaceEffector2D;
}  // namespace engine

namespace engine::physics_detail {

struct BodyRecord;
struct ColliderRecord;
struct JointRecord;
class ShapeSink;

struct Link {
    // What the components tell their world.
    static BodyRecord* AddBody(PhysicsWorld& world, Rigidbody2D& body, Vec2 velocity,
                               float angularVelocity);
    static void RemoveBody(PhysicsWorld& world, BodyRecord* record);
    static void BodyChanged(PhysicsWorld& world, BodyRecord* record);
    static ColliderRecord* AddCollider(PhysicsWorld& world, Collider2D& collider,
                                       ColliderRecord* previous);
    static void RemoveCollider(PhysicsWorld& world, ColliderRecord* record);
    static void ColliderGone(PhysicsWorld& world, ColliderRecord* record);
    static void ColliderChanged(PhysicsWorld& world, ColliderRecord* record);
    static JointRecord* AddJoint(PhysicsWorld& world, Joint2D& joint);
    static void RemoveJoint(PhysicsWorld& world, JointRecord* record);
    static void JointChanged(PhysicsWorld& world, JointRecord* record);
    static void AddConstantForce(PhysicsWorld& world, ConstantForce2D& force);
    static void RemoveConstantForce(PhysicsWorld& world, ConstantForce2D& force);
    static void AddSurfaceEffector(PhysicsWorld& world, SurfaceEffector2D& effector);
    static void RemoveSurfaceEffector(PhysicsWorld& world, SurfaceEffector2D& effector);
    /// An object moved in the hierarchy: bodies and colliders find their owners again.
    static void HierarchyChanged(PhysicsWorld& world);
    /// The nearest live body on `object` or an ancestor, or null.
    static Rigidbody2D* NearestBody(const PhysicsWorld& world, const GameObject& object);
    /// The live body on exactly this object, or null.
    static Rigidbody2D* BodyOn(const PhysicsWorld& world, const GameObject& object);

    // What the world reads from the components and writes back.
    static void BuildShapes(const Collider2D& collider, ShapeSink& sink) {
        collider.BuildShapes(sink);
    }
    /// The world's record while the component is in the world, else null.
    static BodyRecord* Record(const Rigidbody2D& body) { return body.record_; }
    static ColliderRecord* Record(const Collider2D& collider) { return collider.record_; }
    static JointRecord* Record(const Joint2D& joint) { return joint.record_; }
    /// True when a connected body was set, so its loss breaks the joint.
    static bool ConnectedBodyWasSet(const Joint2D& joint) { return joint.connectedBodyWasSet_; }
    /// The auto-configured values, worked out when the joint is made.
    static void StoreConnectedAnchor(Joint2D& joint, Vec2 anchor) {
        joint.settings_.connectedAnchor = anchor;
    }
    static void StoreDistance(DistanceJoint2D& joint, float metres) {
        joint.distance_.distance = metres;
    }
};

}  // namespace engine::physics_detail
