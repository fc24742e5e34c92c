/*
 * Finds an effect row by comparing its EffectKey with the name.
 */
#include "game/content/effect_data.h"

namespace Gravewick {

const EffectData* EffectDataContainer::FindByKey(std::string_view name) const {
    return FindFirst([name](const EffectData& e) { return e.EffectKey == name; });
}

}  // namespace Gravewick
