/*
 * Fills the stage panel from three sources, the stage table, the mission table and the player's
 * clear records, and starts the stage it shows. SetStage() has to succeed first, since
 * OnPlayGame() works from the Stage it stored.
 */
#include "game/lobby/contexts/stage_information_context.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/content/fade_manager.h"
#include "game/content/model_manager.h"
#include "game/lobby/ui_navigation.h"
#include "game/play/contexts/fish_ticket.h"
#include "game/save/player_manager.h"

using namespace Gravewick::Save;

namespace Gravewick::Contexts::Lobby {

namespace {

// The result points into the loaded table rather than to a copy; null means no table or an ID
// outside its rows.
const Gravewick::StageData* StageRow(int stage) {
    const auto& stages = ModelManager::Instance().StageDataContainer();
    if (!stages || stage < 0 || static_cast<size_t>(stage) >= stages->ListItem.size())
        return nullptr;
    return &stages->ListItem[static_cast<size_t>(stage)];
}

}  // namespace

bool StageInformationContext::SetStage(int stage) {
    const Gravewick::StageData* row = StageRow(stage);
    // Checked before anything is written, so a failed call cannot leave the panel half changed.
    if (!row)
        return false;
    PlayerManager& player = PlayerManager::Instance();
    Stage = stage;
    MainStage = row->MainStage;
    SubStage = row->SubStage;
    Label = std::to_string(row->MainStage) + "-" + std::to_string(row->SubStage);
    Star = player.GetStars(stage);
    Clear = Star.Get() > 0;

    const MissionData* missions = nullptr;
    if (const auto& table = ModelManager::Instance().MissionDataContainer())
        missions = table->FindByStage(stage);
    if (!missions)
        engine::LogError("content error: MissionDataContainer has no row for stage " +
                         std::to_string(stage) + "; its mission lines are empty");
    // Gives an empty string when the mission row is missing or the index is past the third
    // mission.
    auto text = [&](int i) { return missions && i < 3 ? missions->GetMission(i) : std::string(); };

    // A stage with no clear record keeps these defaults and shows three lines not achieved.
    std::vector<bool> flags = {false, false, false};
    const auto save = player.StageSaveData();
    if (save.StageClears)
        for (const auto& clear : *save.StageClears)
            if (clear.StageID == stage) {
                // A record without a mission list gives no lines at all, since the loop below adds
                // one per flag.
                flags = clear.Mission.value_or(std::vector<bool>{});
                break;
            }
    Missions.Clear();
    for (size_t i = 0; i < flags.size(); ++i)
        Missions.Add(std::make_shared<MissionContext>(text(static_cast<int>(i)), flags[i]));
    return true;
}

void StageInformationContext::OnPlayGame() {
    if (!Game::CheckStageFish())
        return;
    // Looked up before the fish is spent, so a stage without a row costs the player nothing.
    const Gravewick::StageData* row = StageRow(Stage);
    if (!row) {
        engine::LogError("stage information: stage " + std::to_string(Stage) +
                         " has no stage table row; nothing is started");
        return;
    }
    Game::SpendStageFish();
    PlayerManager& player = PlayerManager::Instance();
    // The player's current stage is set before the scene "Game" is requested.
    player.LoadStage(*row);
    player.FirstGame = true;
    FadeManager::Instance().LoadScene("Game");
}

void StageInformationContext::OnCloseStageInfomation() {
    UINavigation::Instance().CloseTop();
}

}  // namespace Gravewick::Contexts::Lobby
