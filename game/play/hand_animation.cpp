/*
 * Animation events skip the arm and go to a thrower found from the arm's parent upwards, while
 * every late update overwrites the grip's local rotation from the arm's current turn.
 */
#include "game/play/hand_animation.h"

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/play/character.h"

namespace Gravewick {

void HandAnimation::Deserialize(engine::FieldReader& fields) {
    fields.ReadRef("grip", grip);
}

bool HandAnimation::HandleMessage(std::string_view operation) {
    const engine::GameObject* up = gameObject().parent();
    Character* thrower = up ? up->GetComponentInParent<Character>() : nullptr;
    return thrower && thrower->HandleMessage(operation);
}

void HandAnimation::LateUpdate() {
    engine::GameObject* held = grip.get();
    if (!held)
        return;
    const bool mirrored = transform().lossyScale().x < 0;
    // With the arm at -30° under a mirrored body the grip gets +60°, a net +30° against the arm's
    // parent; unmirrored, it returns to 0.
    held->transform().SetLocalRotation(mirrored ? -2 * transform().localRotation() : 0);
}

}  // namespace Gravewick
