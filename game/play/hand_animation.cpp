#include "game/play/hand_animation.h"

#include "engine/core/game_object.h"
#include "game/play/character.h"

bool HandAnimation::HandleMessage(std::string_view operation) {
    const engine::GameObject* up = gameObject().parent();
    Character* thrower = up ? up->GetComponentInParent<Character>() : nullptr;
    return thrower && thrower->HandleMessage(operation);
}
