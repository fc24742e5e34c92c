/*
 * Replays the paused stage, testing the price first so that a refusal returns before time, fish or
 * the entry flag change.
 */
#include "game/play/contexts/pause_context.h"

#include "game/content/fade_manager.h"
#include "game/play/contexts/fish_ticket.h"
#include "game/save/player_manager.h"

using namespace Gravewick::Save;

namespace Gravewick::Contexts::Game {

void PauseContext::OnGameReplay() {
    if (!CheckStageFish())
        return;  // the game stays paused under the popup
    ResumeTime();
    SpendStageFish();
    // GameManager::Start returns at once when this is false.
    PlayerManager::Instance().FirstGame = false;
    FadeManager::Instance().LoadScene("Game");
}

}  // namespace Gravewick::Contexts::Game
