#pragma once

#include <array>

#include "engine/physics/physics_types.h"

namespace engine {

class Collider2D;
class GameObject;
class Rigidbody2D;

/// A contact between two colliders as one side sees it, handed to OnCollisionEnter2D and
/// OnCollisionExit2D. "This" side is the collider whose object (or body object) receives it.
/// The pointers stay valid for the whole frame of the call; do not keep them longer.
class Collision2D {
public:
    Collider2D* collider = nullptr;         ///< this side's collider
    Collider2D* otherCollider = nullptr;    ///< the collider that was touched
    Rigidbody2D* rigidbody = nullptr;       ///< this collider's body, or null when it has none
    Rigidbody2D* otherRigidbody = nullptr;  ///< the other collider's body, or null
    /// This body's velocity minus the other's (m/s), taken when the contact began, before the
    /// solver acted on it. Exits carry the value at the moment the contact ended.
    Vec2 relativeVelocity;
    /// Contact points of the begin; exits carry none.
    int contactCount = 0;
    std::array<ContactPoint2D, 2> contacts{};

    const ContactPoint2D& GetContact(int i) const { return contacts[static_cast<size_t>(i)]; }
    /// The object that carries the other collider.
    GameObject& otherObject() const;
    /// The object of the other collider's body, or the collider's own object when it has none.
    GameObject& otherBodyObject() const;
};

}  // namespace engine
