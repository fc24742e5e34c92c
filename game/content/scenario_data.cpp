#include "game/content/scenario_data.h"

std::vector<const ScenarioData*> ScenarioDataContainer::CharacterStories(
    ::CharacterType type) const {
    return FindAll([type](const ScenarioData& s) {
        return s.ScenarioType == ::ScenarioType::Character && s.CharacterType == type;
    });
}

const ScenarioData* ScenarioDataContainer::FindById(int id) const {
    return FindFirst([id](const ScenarioData& s) { return s.ID == id; });
}
