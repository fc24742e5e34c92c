/*
 * Stores a reference to the rigid body on the same object when the component awakes.
 */
#include "game/stage/physics_effector.h"

#include "engine/core/game_object.h"
#include "engine/physics/rigidbody2d.h"

namespace Gravewick {

void PhysicsEffector::Awake() {
    Target = engine::MakeRef(gameObject().GetComponent<engine::Rigidbody2D>());
}

}  // namespace Gravewick
