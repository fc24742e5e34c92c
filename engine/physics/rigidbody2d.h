#pragma once

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/vec2.h"
#include "engine/physics/physics_types.h"

namespace engine {

class PhysicsWorld;
namespace physics_detail {
struct BodyRecord;
struct Link;
}  // namespace physics_detail

/// The settings of a body as content writes them; the defaults make a body of 1 kg that falls.
/// A mass of 0 or less, a negative drag or a value that is not a finite number is refused by
/// the setters (PhysicsSettingsError) as by templates (TemplateError).
struct RigidbodySettings {
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    float mass = 1;             ///< kilograms; the colliders' areas only spread it
    float linearDrag = 0;       ///< velocity damping per second
    float angularDrag = 0.05f;  ///< angular velocity damping per second
    float gravityScale = 1;     ///< multiplies the world's gravity
    bool simulated = true;      ///< off: no motion and no contacts, the body stays in place
    bool freezeRotation = false;
    CollisionDetectionMode2D collisionDetection = CollisionDetectionMode2D::Discrete;
};

/// A rigid body on its object. The object's world pose is the body's pose: writing the
/// transform teleports the body before the next step, and after each step a moving body
/// writes its pose back. Colliders on this object and below (down to the next body) make its
/// shape. Angles are in degrees, counter-clockwise.
///
/// Template fields: "bodyType" ("Dynamic" | "Kinematic" | "Static" or 0..2), "mass" (kg),
/// "linearDrag", "angularDrag", "gravityScale", "simulated" (bool), "freezeRotation" (bool),
/// "collisionDetection" ("Discrete" | "Continuous"), "velocity" [x, y] (m/s) and
/// "angularVelocity" (deg/s) as starting values.
class Rigidbody2D : public Component {
public:
    ENGINE_COMPONENT(Rigidbody2D)
    ~Rigidbody2D() override;

    const RigidbodySettings& settings() const { return settings_; }
    /// Checks every field, then takes them all; a refused value changes nothing.
    void SetSettings(const RigidbodySettings& settings);
    RigidbodyType2D bodyType() const { return settings_.bodyType; }
    void SetBodyType(RigidbodyType2D type);
    bool isKinematic() const { return settings_.bodyType == RigidbodyType2D::Kinematic; }
    float mass() const { return settings_.mass; }
    void SetMass(float kilograms);
    float linearDrag() const { return settings_.linearDrag; }
    void SetLinearDrag(float drag);
    float angularDrag() const { return settings_.angularDrag; }
    void SetAngularDrag(float drag);
    float gravityScale() const { return settings_.gravityScale; }
    void SetGravityScale(float scale);
    bool simulated() const { return settings_.simulated; }
    void SetSimulated(bool simulated);
    bool freezeRotation() const { return settings_.freezeRotation; }
    void SetFreezeRotation(bool freeze);
    CollisionDetectionMode2D collisionDetection() const { return settings_.collisionDetection; }
    void SetCollisionDetection(CollisionDetectionMode2D mode);

    /// Linear velocity of the body origin (m/s).
    Vec2 velocity() const;
    void SetVelocity(Vec2 metresPerSecond);
    /// Degrees per second, counter-clockwise.
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    /// World position of the body (its object's origin).
    Vec2 position() const;
    /// Moves body and object at once; bodies below follow before the next step.
    void SetPosition(Vec2 world);
    /// World rotation in degrees.
    float rotation() const;
    void SetRotation(float degrees);
    /// Velocity of the body at a world point (m/s).
    Vec2 GetPointVelocity(Vec2 worldPoint) const;
    Vec2 worldCenterOfMass() const;

    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    /// A force (N) or impulse (N·s) at a world point, which also turns the body.
    void AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
    /// Torque in N·m (or an angular impulse in N·m·s).
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    bool IsAwake() const;
    void WakeUp();
    void Sleep();

    void Deserialize(FieldReader& fields) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;

private:
    friend struct physics_detail::Link;
    void Apply();

    RigidbodySettings settings_;
    Vec2 startVelocity_;
    float startAngularVelocity_ = 0;
    PhysicsWorld* world_ = nullptr;
    physics_detail::BodyRecord* record_ = nullptr;
};

}  // namespace engine
