/*
 * Collects the dialogue lines of one scenario and puts them in playing order.
 */
#include "game/content/scenario_talk_data.h"

#include <algorithm>

namespace Gravewick {

std::vector<const ScenarioTalkData*> ScenarioTalkDataContainer::LinesOf(int id) const {
    // An unknown id gives an empty vector, which the sort leaves as is.
    auto lines = FindAll([id](const ScenarioTalkData& t) { return t.ID == id; });
    std::stable_sort(
        lines.begin(), lines.end(),
        [](const ScenarioTalkData* a, const ScenarioTalkData* b) { return a->Order < b->Order; });
    return lines;
}

}  // namespace Gravewick
