#pragma once

#include <array>

#include "engine/physics/physics_types.h"

namespace engine {

class Collider2D;
class GameObject;
class Rigidbody2D;

/// A contact between two colliders as one side sees it, handed to OnCollisionEnter2D and
/// OnCollisionExit2D. "This" side is the collider whose object (or body object) receives it.
/// Every value is the one the world gathered with the contact, the same for both sides
/// whatever the first side's hooks did: a collider that gave up its body or moved to another
/// object inside the other side's hook still shows the body and the mass it touched with.
/// The pointers stay valid for the whole frame of the call; do not keep them longer.
class Collision2D {
public:
    Collider2D* collider = nullptr;       ///< this side's collider
    Collider2D* otherCollider = nullptr;  ///< the collider that was touched
    /// This collider's body, or null when it had none (or the body has left the world since).
    Rigidbody2D* rigidbody = nullptr;
    Rigidbody2D* otherRigidbody = nullptr;  ///< the other collider's body, the same way
    float mass = 0;                         ///< this body's mass (kg), 0 without a body
    float otherMass = 0;                    ///< the other body's mass (kg), 0 without a body
    /// This body's velocity minus the other's (m/s), taken when the contact began, before the
    /// solver acted on it. Exits carry the value at the moment the contact ended.
    Vec2 relativeVelocity;
    /// Contact points of the begin; exits carry none.
    int contactCount = 0;
    std::array<ContactPoint2D, 2> contacts{};
    GameObject* otherColliderObject = nullptr;  ///< see otherObject()
    GameObject* otherBodyGameObject = nullptr;  ///< see otherBodyObject()

    const ContactPoint2D& GetContact(int i) const { return contacts[static_cast<size_t>(i)]; }
    /// The object that carries the other collider.
    GameObject& otherObject() const { return *otherColliderObject; }
    /// The object of the other collider's body, or the collider's own object when it has none.
    GameObject& otherBodyObject() const { return *otherBodyGameObject; }
};

}  // namespace engine
