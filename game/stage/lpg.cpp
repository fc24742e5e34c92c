/*
 * Sets the tank off when a contact is hard enough, then runs the whole blast within that one
 * collision call. The overlap query fills a list of colliders, and each is dealt with in turn
 * before the effect, the sound and the tank's own removal.
 */
#include "game/stage/lpg.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"
#include "game/content/sound_manager.h"
#include "game/play/game_manager.h"
#include "game/stage/effect_manager.h"
#include "game/stage/survivor.h"
#include "game/stage/zombie.h"

namespace Gravewick {

void LPG::OnCollisionEnter2D(const engine::Collision2D& collision) {
    // A tank goes off once: later contacts find the flag set and stop here.
    if (exploded_ || !gameObject().alive())
        return;
    // The mass is the one the other side touched with (0 without a body, which never sets
    // the tank off), even when a knife gave its body up on this very contact.
    const float impact = collision.relativeVelocity.Length() * collision.otherMass;
    // Exactly 5 is enough: a mass of 2 at relative speed 2.5 sets it off.
    if (impact < kImpactThreshold)
        return;
    Explode();
}

void LPG::Explode() {
    exploded_ = true;
    const engine::Transform& self = transform();
    const engine::Vec2 centre = self.position().xy();
    engine::Physics2D::OverlapBox(centre, {kBlastSize, kBlastSize}, self.rotation(), found_);
    for (engine::Collider2D* collider : found_) {
        engine::GameObject& object = collider->gameObject();
        engine::Rigidbody2D* body = collider->attachedRigidbody();
        // The list holds colliders, not objects, so an object with two of them comes round twice
        // and is pushed twice while it stays alive.
        if (&object == &gameObject() || !body || !object.alive())
            continue;
        if (object.CompareTag("Survivor")) {
            if (GameManager* manager = GameManager::TryInstance())
                manager->GameFail(1);
            if (Survivor* survivor = object.GetComponent<Survivor>())
                survivor->Death();
        }
        if (object.CompareTag("Zombie")) {
            if (Zombie* zombie = object.GetComponent<Zombie>())
                zombie->Death();
        }
        const engine::Vec2 away = (object.transform().position().xy() - centre).Normalized();
        // Pushing at the blast centre turns the body only if its centre of mass lies off the line
        // of the push.
        body->AddForceAtPosition(away * kImpulse, centre, engine::ForceMode2D::Impulse);
    }
    found_.clear();
    EffectManager::ShowEffect("LPG_Explosion", {centre.x, centre.y, 0});
    SoundManager::PlayEffect("Explosion");
    engine::Destroy(gameObject());
}

}  // namespace Gravewick
