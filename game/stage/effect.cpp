/*
 * Schedules the object's destruction at start, with the delay its template gives or one second by
 * default.
 */
#include "game/stage/effect.h"

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"

namespace Gravewick {

void Effect::Start() {
    engine::Destroy(gameObject(), removeDelay);
}

void Effect::Deserialize(engine::FieldReader& fields) {
    fields.Read("removeDelay", removeDelay);
}

}  // namespace Gravewick
