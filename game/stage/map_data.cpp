/*
 * Scans the list in order and returns a pointer into the map, not a copy.
 */
#include "game/stage/map_data.h"

namespace Gravewick {

const EntityModel* MapData::FindEntity(int id) const {
    if (!Entities)
        return nullptr;
    for (const EntityModel& e : *Entities) {
        if (e.ID == id)
            return &e;
    }
    return nullptr;
}

}  // namespace Gravewick
