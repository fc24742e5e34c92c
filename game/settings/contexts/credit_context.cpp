/*
 * Closes the top panel of the shared navigation when OnClose runs.
 */
#include "game/settings/contexts/credit_context.h"

#include "game/lobby/ui_navigation.h"

namespace Gravewick::Contexts::Lobby {

void CreditContext::OnClose() {
    UINavigation::Instance().CloseTop();
}

}  // namespace Gravewick::Contexts::Lobby
