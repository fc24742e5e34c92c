/*
 * Selects scenario rows by character or by ID.
 */
#include "game/content/scenario_data.h"

namespace Gravewick {

std::vector<const ScenarioData*> ScenarioDataContainer::CharacterStories(
    Gravewick::CharacterType type) const {
    return FindAll([type](const ScenarioData& s) {
        // Without the ScenarioType test, rows of another type left at the default CharacterType
        // would appear among Angler's stories.
        return s.ScenarioType == Gravewick::ScenarioType::Character && s.CharacterType == type;
    });
}

const ScenarioData* ScenarioDataContainer::FindById(int id) const {
    return FindFirst([id](const ScenarioData& s) { return s.ID == id; });
}

}  // namespace Gravewick
