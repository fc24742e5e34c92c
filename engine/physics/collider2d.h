#pragma once

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/vec2.h"

namespace engine {

class PhysicsWorld;
class Rigidbody2D;
namespace physics_detail {
struct ColliderRecord;
struct Link;
class ShapeSink;
}  // namespace physics_detail

/// Surface settings shared by every collider. Negative friction or bounciness, or a value that
/// is not a finite number, is refused by the setters (PhysicsSettingsError) as by templates.
struct ColliderSettings {
    Vec2 offset;             ///< shape centre in the object's space (metres)
    bool isTrigger = false;  ///< a sensor: reports enter and exit, never pushes
    float friction = 0.4f;   ///< Coulomb friction coefficient, 0 = ice
    float bounciness = 0;    ///< restitution, 0 = no bounce, 1 = elastic
};

/// Base of the colliders. A collider belongs to the nearest enabled Rigidbody2D on its own
/// object or an ancestor (several colliders make a compound body); with none it is static.
/// Removing that body moves the collider to the next body up; re-parenting the object moves
/// the collider with it. Shape changes take effect before the next physics step.
///
/// Template fields shared by all colliders: "offset" [x, y] (m), "isTrigger" (bool),
/// "friction" (≥ 0), "bounciness" (≥ 0, 1 = elastic).
class Collider2D : public Component {
public:
    ~Collider2D() override;

    /// The body this collider is part of, or null when it is static.
    Rigidbody2D* attachedRigidbody() const;
    /// The object of attachedRigidbody(), or this collider's own object when it has none.
    GameObject& bodyObject() const;

    const ColliderSettings& settings() const { return settings_; }
    /// Checks every field, then takes them all; a refused value changes nothing.
    void SetSettings(const ColliderSettings& settings);
    bool isTrigger() const { return settings_.isTrigger; }
    void SetIsTrigger(bool trigger);
    Vec2 offset() const { return settings_.offset; }
    void SetOffset(Vec2 offset);
    float friction() const { return settings_.friction; }
    void SetFriction(float friction);
    float bounciness() const { return settings_.bounciness; }
    void SetBounciness(float bounciness);

    void Deserialize(FieldReader& fields) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;

protected:
    /// Subclasses call this whenever their geometry changes.
    void MarkShapeDirty();

private:
    friend struct physics_detail::Link;

    /// Hands the collider's geometry, in its object's space, to `sink`.
    virtual void BuildShapes(physics_detail::ShapeSink& sink) const = 0;

    ColliderSettings settings_;
    PhysicsWorld* world_ = nullptr;
    physics_detail::ColliderRecord* record_ = nullptr;
};

}  // namespace engine
