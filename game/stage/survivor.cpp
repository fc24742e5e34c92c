/*
 * Ends a survivor's life on a fall or a deadly touch. Update and OnCollisionEnter2D both lead to
 * Death, whose IsDeath flag lets one call through to the animator, the trace and then the On_Death
 * handlers.
 */
#include "game/stage/survivor.h"

#include "engine/core/game_object.h"
#include "engine/core/trace.h"
#include "engine/core/transform.h"
#include "engine/physics/collision2d.h"
#include "engine/render/animator.h"
#include "game/content/sound_manager.h"
#include "game/play/game_manager.h"
#include "game/stage/stage_generator.h"

namespace Gravewick {

namespace {

// Every survivor plays the same sound when it dies.
void PlayDeathSound(Survivor&) {
    SoundManager::PlayEffect("Death_Grand");
}

}  // namespace

void Survivor::OnCreate() {
    Entity::OnCreate();
    deathSound_ = On_Death.Connect(PlayDeathSound);
}

void Survivor::Death() {
    if (IsDeath)
        return;
    // Set before the signal is raised, so a handler that calls Death again returns at once.
    IsDeath = true;
    if (auto* animator = gameObject().GetComponentInChildren<engine::Animator>(true))
        animator->SetTrigger(kDeathTrigger);
    engine::TraceEvent("entity_died", {{"entity", "Survivor"}, {"key", key}, {"id", id}});
    On_Death.Emit(*this);
}

void Survivor::Update() {
    GameManager* game = GameManager::TryInstance();
    StageGenerator* generator = game ? game->stageGenerator.get() : nullptr;
    if (!generator)
        return;
    // Asked on every frame spent below the line; the controller acts on the first request.
    if (transform().position().y < -2.5f * generator->stage.CameraSize) {
        game->GameFail(kFallFailDelay);
        Death();
    }
}

// The tag comes from the touched body's object, while Zombie asks the collider's own object.
void Survivor::OnCollisionEnter2D(const engine::Collision2D& collision) {
    const engine::GameObject& other = collision.otherBodyObject();
    if (other.CompareTag("Knife") || other.CompareTag("Zombie"))
        Death();
}

}  // namespace Gravewick
