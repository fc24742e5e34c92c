/*
 * Copies the player manager's fish, jewel and mail events into the top bar context, whose bindings
 * show them. The connections last from OnEnable to OnDisable, so the handlers run only while the
 * view is enabled.
 */
#include "game/lobby/top_interface_view.h"

#include "engine/core/field_reader.h"
#include "game/lobby/lobby_master_view.h"
#include "game/save/player_manager.h"

using namespace Gravewick::Save;

namespace Gravewick {

using Gravewick::Contexts::Lobby::TopInterfaceContext;

namespace {

// Null both when no master is set and when its lobby is not built yet; the handlers then drop the
// event.
TopInterfaceContext* TopBarOf(const engine::Ref<LobbyMasterView>& master) {
    return master ? master->TopInterface() : nullptr;
}

}  // namespace

void TopInterfaceView::Deserialize(engine::FieldReader& f) {
    f.ReadRef("lobbyMasterContext", lobbyMasterContext);
}

void TopInterfaceView::OnEnable() {
    PlayerManager& player = PlayerManager::Instance();
    fish_ = player.On_FishChanged.Connect([this](int v) { OnFishTextChage(v); });
    jewel_ = player.On_JewelChanged.Connect([this](int v) { OnJewelChage(v); });
    mail_ = player.On_MailReward.Connect([this](int v) { NewMethod(v); });
}

void TopInterfaceView::OnDisable() {
    fish_.Disconnect();
    jewel_.Disconnect();
    mail_.Disconnect();
}

void TopInterfaceView::OnFishTextChage(int fish) {
    if (TopInterfaceContext* top = TopBarOf(lobbyMasterContext))
        top->Fish = fish;
}

void TopInterfaceView::OnJewelChage(int jewel) {
    if (TopInterfaceContext* top = TopBarOf(lobbyMasterContext))
        top->Jewel = jewel;
}

void TopInterfaceView::NewMethod(int count) {
    // A flag, not a number: counts of 1 and 3 both raise the alarm, and 0 clears it.
    if (TopInterfaceContext* top = TopBarOf(lobbyMasterContext))
        top->Alarm = count > 0;
}

}  // namespace Gravewick
