/*
 * Selects scenario event rows by type, either for every stage at once or for one.
 */
#include "game/content/scenario_event_data.h"

namespace Gravewick {

std::map<int, std::vector<const ScenarioEventData*>> ScenarioEventDataContainer::GroupedByStage(
    Gravewick::EventType type) const {
    std::map<int, std::vector<const ScenarioEventData*>> groups;
    // The groups point into ListItem, so they are valid only while it stays unchanged. Stages
    // without matching rows get no key.
    for (const ScenarioEventData& e : ListItem)
        if (e.EventType == type)
            groups[e.StageID].push_back(&e);
    return groups;
}

std::vector<const ScenarioEventData*> ScenarioEventDataContainer::EventsOf(
    Gravewick::EventType type, int stage) const {
    return FindAll([type, stage](const ScenarioEventData& e) {
        return e.EventType == type && e.StageID == stage;
    });
}

}  // namespace Gravewick
