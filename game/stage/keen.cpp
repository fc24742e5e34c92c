/*
 * Handles the first touch of a body on the spikes and picks the outcome by that body's tag.
 * Balloons, zombies and survivors need both the tag and the matching component; with the component
 * absent, nothing happens to them.
 */
#include "game/stage/keen.h"

#include "engine/core/game_object.h"
#include "engine/physics/collision2d.h"
#include "game/play/balloon.h"
#include "game/stage/survivor.h"
#include "game/stage/zombie.h"

namespace Gravewick {

void Keen::OnCollisionEnter2D(const engine::Collision2D& collision) {
    // Tags are read from the object that owns the body.
    engine::GameObject& other = collision.otherBodyObject();
    if (other.CompareTag("Balloon")) {
        if (Balloon* balloon = other.GetComponent<Balloon>())
            engine::Destroy(balloon->gameObject());
    }
    if (other.CompareTag("Zombie")) {
        if (Zombie* zombie = other.GetComponent<Zombie>())
            zombie->Death();
    }
    // The thrower answers the operation "Death" (its animation events go the same way).
    if (other.CompareTag("Character"))
        other.SendMessage("Death");
    if (other.CompareTag("Survivor")) {
        if (Survivor* survivor = other.GetComponent<Survivor>())
            survivor->Death();
    }
}

}  // namespace Gravewick
