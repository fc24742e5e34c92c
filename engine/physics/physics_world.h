#pragma once

#include <memory>
#include <vector>

#include "engine/core/subsystem.h"
#include "engine/core/vec2.h"

namespace engine {

class Collider2D;
class ConstantForce2D;
class GameObject;
class Joint2D;
class Rigidbody2D;
class SurfaceEffector2D;
namespace physics_detail {
struct BodyRecord;
struct ColliderRecord;
struct JointRecord;
}  // namespace physics_detail

/// The 2D physics world of a Runtime (1 unit = 1 m, gravity (0, −9.81) m/s²), reached with
/// Runtime::Current().Get<PhysicsWorld>(). The frame loop calls FixedStep once per fixed step
/// after every FixedUpdate: pending transform writes and component changes are applied, the
/// world advances, moving bodies write their poses back, then the contacts that began or ended
/// are delivered to OnCollisionEnter2D/Exit2D and OnTriggerEnter2D/Exit2D.
class PhysicsWorld : public Subsystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// m/s²
    Vec2 gravity() const;
    void SetGravity(Vec2 gravity);
    /// Resting bodies fall asleep and cost nothing until something wakes them (on by default).
    void SetAllowSleeping(bool allow);

    void FixedStep(double dt) override;

    /// Every collider overlapping the box of `size` (m) centred on `centre` and turned by
    /// `angleDegrees`, triggers included, each once, in the order the colliders were enabled.
    std::vector<Collider2D*> OverlapBox(Vec2 centre, Vec2 size, float angleDegrees);
    /// The same into `out` (cleared first), without allocating once `out` has grown.
    void OverlapBox(Vec2 centre, Vec2 size, float angleDegrees, std::vector<Collider2D*>& out);
    /// Colliders containing the world point.
    void OverlapPoint(Vec2 point, std::vector<Collider2D*>& out);

    /// Applies pending changes (new colliders and joints, teleports) now instead of at the
    /// next step. Queries call it themselves.
    void Flush();

    // Counts for tests and diagnostics.
    size_t bodyCount() const;
    size_t jointCount() const;

    // ---- used by the physics components --------------------------------------------------
    physics_detail::BodyRecord* AddBody(Rigidbody2D& body, Vec2 velocity, float angularVelocity);
    void RemoveBody(physics_detail::BodyRecord* record);
    void BodyChanged(physics_detail::BodyRecord* record);
    physics_detail::ColliderRecord* AddCollider(Collider2D& collider,
                                                physics_detail::ColliderRecord* previous);
    void RemoveCollider(physics_detail::ColliderRecord* record);
    void ColliderGone(physics_detail::ColliderRecord* record);
    void ColliderChanged(physics_detail::ColliderRecord* record);
    physics_detail::JointRecord* AddJoint(Joint2D& joint);
    void RemoveJoint(physics_detail::JointRecord* record);
    void JointChanged(physics_detail::JointRecord* record);
    void AddConstantForce(ConstantForce2D& force);
    void RemoveConstantForce(ConstantForce2D& force);
    void AddSurfaceEffector(SurfaceEffector2D& effector);
    void RemoveSurfaceEffector(SurfaceEffector2D& effector);
    /// An object moved in the hierarchy: bodies and colliders find their owners again.
    void HierarchyChanged();
    /// The nearest live body on `object` or an ancestor, or null.
    Rigidbody2D* NearestBody(const GameObject& object) const;
    /// The live body on exactly this object, or null.
    Rigidbody2D* BodyOn(const GameObject& object) const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

/// Static access to the current Runtime's physics world.
class Physics2D {
public:
    static Vec2 gravity();
    static void SetGravity(Vec2 gravity);
    static std::vector<Collider2D*> OverlapBox(Vec2 centre, Vec2 size, float angleDegrees);
    static void OverlapBox(Vec2 centre, Vec2 size, float angleDegrees,
                           std::vector<Collider2D*>& out);
};

}  // namespace engine
