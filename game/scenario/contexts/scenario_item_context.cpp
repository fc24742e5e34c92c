/*
 * Fills one story's bound values from its table row and the player's saved scenarios, and enters
 * the story only while Open is true. Open is read from the save once, at construction;
 * ScenarioContext::Buy sets it afterwards.
 */
#include "game/scenario/contexts/scenario_item_context.h"

#include <algorithm>

#include "game/content/sound_manager.h"
#include "game/save/player_manager.h"
#include "game/scenario/scenario_manager.h"

namespace Gravewick::Contexts::Lobby {

ScenarioItemContext::ScenarioItemContext(const Gravewick::ScenarioData& row) : scenarioData(row) {
    const auto owned = Gravewick::Save::PlayerManager::Instance().ScenarioSave().Scenarios;
    // A save without a list counts as owning nothing.
    Open = owned && std::any_of(owned->begin(), owned->end(),
                                [&](const auto& bought) { return bought.ID == row.ID; });
    Name = row.Name;
    Lock = row.Lock;
    Unlock = row.Unlock;
    Price = row.Price;
}

void ScenarioItemContext::OnScenario() {
    SoundManager::PlayEffect("Ui_Click");
    // A locked story is opened through the list's question, never played from here.
    if (!Open.Get())
        return;
    ScenarioManager::Enter(scenarioData.ID, nullptr);
}

}  // namespace Gravewick::Contexts::Lobby
