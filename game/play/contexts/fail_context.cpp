/*
 * Retries the stage already selected by reloading its scene, paying only after the fish check has
 * passed.
 */
#include "game/play/contexts/fail_context.h"

#include "game/content/fade_manager.h"
#include "game/play/contexts/fish_ticket.h"

namespace Gravewick::Contexts::Game {

void FailContext::OnReady() {
    ResumeTime();
    if (!CheckStageFish())
        return;
    SpendStageFish();
    FadeManager::Instance().LoadScene("Game");
}

}  // namespace Gravewick::Contexts::Game
