/*
 * Kills a zombie once and shows it. Death tints the sprite, sets IsDeath and raises On_Death; the
 * sound and the animation hang on that signal through OnOwnDeath, which OnCreate connects, so a
 * zombie killed before OnCreate would only be tinted and traced.
 */
#include "game/stage/zombie.h"

#include "engine/core/color.h"
#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/trace.h"
#include "engine/physics/collision2d.h"
#include "engine/render/animator.h"
#include "engine/render/sprite_renderer.h"
#include "game/content/sound_manager.h"
#include "game/stage/death_tint.h"

namespace Gravewick {

void Zombie::Deserialize(engine::FieldReader& fields) {
    Entity::Deserialize(fields);
    fields.Read("SoundType", SoundType);
}

void Zombie::OnCreate() {
    Entity::OnCreate();
    animator = engine::MakeRef(gameObject().GetComponentInChildren<engine::Animator>(true));
    ownDeath_ = On_Death.Connect([this](Zombie&) { OnOwnDeath(); });
}

void Zombie::Death() {
    // Repeated knife contacts end here, so the sound and the trace event come once per zombie.
    if (IsDeath)
        return;
    if (auto* sprite = gameObject().GetComponentInChildren<engine::SpriteRenderer>(true))
        sprite->SetColor(kDeathTint);
    IsDeath = true;
    engine::TraceEvent("entity_died", {{"entity", "Zombie"}, {"key", key}, {"id", id}});
    On_Death.Emit(*this);
}

void Zombie::OnOwnDeath() {
    // A negative SoundType also selects "Death_Zombie_1", as only 0 is told apart.
    SoundManager::PlayEffect(SoundType != 0 ? "Death_Zombie_1" : "Death_Zombie_0");
    if (engine::Animator* a = animator.get())
        a->SetTrigger(kDeathTrigger);
}

void Zombie::OnCollisionEnter2D(const engine::Collision2D& collision) {
    // The touched collider's own object decides: a knife stuck into a crate still kills.
    if (collision.otherObject().CompareTag("Knife"))
        Death();
}

}  // namespace Gravewick
