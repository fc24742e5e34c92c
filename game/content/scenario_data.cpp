#include "game/content/scenario_data.h"

namespace Gravewick::Content {

std::vector<const ScenarioData*> ScenarioDataContainer::CharacterStories(
    Content::CharacterType type) const {
    return FindAll([type](const ScenarioData& s) {
        return s.ScenarioType == Content::ScenarioType::Character && s.CharacterType == type;
    });
}

const ScenarioData* ScenarioDataContainer::FindById(int id) const {
    return FindFirst([id](const ScenarioData& s) { return s.ID == id; });
}

}  // namespace Gravewick::Content
