/*
 * Gives the sprite renderer on the same object one of three template pictures, chosen by the time
 * of day in the game screen's root context. The choice is made once, in Start, from the context
 * that GameManager::Awake has set up; a later change of `DayDate` is not followed.
 */
#include "game/play/day_date_backdrop.h"

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/sprite_renderer.h"
#include "game/play/contexts/game_master_context.h"
#include "game/play/game_manager.h"

using namespace Gravewick::Contexts::Game;

namespace Gravewick {

void DayDateBackdrop::Deserialize(engine::FieldReader& f) {
    f.Require("Morning", morning_);
    f.Require("Evening", evening_);
    f.Require("Dawning", dawning_);
}

void DayDateBackdrop::Start() {
    auto* renderer = gameObject().GetComponent<engine::SpriteRenderer>();
    if (!renderer) {
        engine::LogError("DayDateBackdrop on '" + gameObject().HierarchyPath() +
                         "': the object has no SpriteRenderer to dress");
        return;
    }
    // TryInstance is used because Instance throws when there is no controller, and a missing one
    // is acceptable here.
    GameManager* game = GameManager::TryInstance();
    if (!game || !game->gameMasterContext)
        return;  // no screen context: the backdrop keeps its own picture
    switch (game->gameMasterContext->DayDate.Get()) {
        case DayDate::Morning:
            renderer->SetSprite(morning_);
            break;
        case DayDate::Evening:
            renderer->SetSprite(evening_);
            break;
        case DayDate::Dawning:
            renderer->SetSprite(dawning_);
            break;
    }
}

}  // namespace Gravewick
