/*
 * Shares the fish check, the payment and the time reset between the clear and fail panels.
 */
#include "game/play/contexts/fish_ticket.h"

#include "engine/core/time.h"
#include "game/lobby/popup_context.h"
#include "game/lobby/popup_manager.h"
#include "game/save/player_manager.h"

using namespace Gravewick::Save;

namespace Gravewick::Contexts::Game {

bool CheckStageFish() {
    if (PlayerManager::Instance().Fish() > 0)
        return true;
    PopupManager::ShowPopup(PopupContext::Builder("popup.fishLack").Build());
    return false;
}

// Call only after CheckStageFish has returned true; the count is not tested again here.
void SpendStageFish() {
    PlayerManager& player = PlayerManager::Instance();
    player.SetFish(player.Fish() - 1);
}

void ResumeTime() {
    engine::Time::SetTimeScale(1);
}

}  // namespace Gravewick::Contexts::Game
