/*
 * Supplies the clear panel's picture and moves the player on to the next stage. The current
 * stage's ID serves as its index in the stage table, and a fish is checked and spent only once a
 * following row is known to exist.
 */
#include "game/play/contexts/clear_context.h"

#include "engine/core/log.h"
#include "game/content/character_skin_data.h"
#include "game/content/fade_manager.h"
#include "game/content/model_manager.h"
#include "game/play/contexts/fish_ticket.h"
#include "game/save/player_manager.h"

using namespace Gravewick::Save;

namespace Gravewick::Contexts::Game {

ClearContext::ClearContext(const CharacterSkinData* skin) {
    if (skin && !skin->VictoryPose.empty())
        ClearCharacter = skin->VictoryPose.front();
}

void ClearContext::OnNextStage() {
    ResumeTime();
    PlayerManager& player = PlayerManager::Instance();
    const Gravewick::StageData* current = player.StageData();
    const auto& stages = ModelManager::Instance().StageDataContainer();
    if (!current || !stages) {
        engine::LogError(
            "next stage: no stage is being played or the stage table "
            "(StageDataContainer) is not loaded; staying on the clear panel");
        return;
    }
    const size_t next = static_cast<size_t>(current->ID) + 1;
    // The sign needs its own test: an ID of -1 would wrap to next = 0 and pass the range check.
    // With 30 rows, ID 29 gives 30 and leads to the lobby.
    if (current->ID < 0 || next >= stages->ListItem.size()) {
        FadeManager::Instance().LoadScene("Lobby");  // the last stage leads home, for free
        return;
    }
    if (!CheckStageFish())
        return;
    SpendStageFish();
    player.LoadStage(stages->ListItem[next]);
    player.FirstGame = true;
    FadeManager::Instance().LoadScene("Game");
}

}  // namespace Gravewick::Contexts::Game
