/*
 * Reads the one template field the base entity has.
 */
#include "game/stage/entity.h"

#include "engine/core/field_reader.h"

namespace Gravewick {

void Entity::Deserialize(engine::FieldReader& fields) {
    fields.Read("key", key);
}

}  // namespace Gravewick
