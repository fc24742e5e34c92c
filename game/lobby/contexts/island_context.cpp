/*
 * Fills one map island from the stage table and the player's progress, with the stage ID serving
 * as the row index.
 */
#include "game/lobby/contexts/island_context.h"

#include "game/content/model_manager.h"
#include "game/save/player_manager.h"

using namespace Gravewick::Save;

namespace Gravewick::Contexts::Lobby {

IslandContext::IslandContext(int stage) : Stage(stage) {
    const auto& stages = ModelManager::Instance().StageDataContainer();
    // Leaves the declared defaults in place for an unknown stage.
    if (!stages || stage < 0 || static_cast<size_t>(stage) >= stages->ListItem.size())
        return;
    const Gravewick::StageData& row = stages->ListItem[static_cast<size_t>(stage)];
    PlayerManager& player = PlayerManager::Instance();
    MainStage = row.MainStage;
    SubStage = row.SubStage;
    Label = std::to_string(row.MainStage) + "-" + std::to_string(row.SubStage);
    Star = player.GetStars(stage);
    // With Stage() at 5, islands 0 to 5 are open and 6 is locked.
    StageOpen = player.Stage() >= stage;
}

}  // namespace Gravewick::Contexts::Lobby
