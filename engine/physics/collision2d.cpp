/*
 * Finds the objects on the touched side by asking otherCollider, which must not be null here.
 */
#include "engine/physics/collision2d.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"

namespace engine {

GameObject& Collision2D::otherObject() const {
    return otherCollider->gameObject();
}

GameObject& Collision2D::otherBodyObject() const {
    return otherCollider->bodyObject();
}

}  // namespace engine
