/*
 * Copies one costume row into bound properties and carries out its purchase against the player's
 * jewels.
 */
#include "game/collection/contexts/costume_item_context.h"

#include "game/lobby/popup_context.h"
#include "game/lobby/popup_manager.h"
#include "game/save/player_manager.h"

using Gravewick::Save::PlayerManager;

namespace Gravewick::Contexts::Lobby {

CostumeItemContext::CostumeItemContext(const Gravewick::CharacterSkinData& row) : data(row) {
    CharacterType = data.CharacterType;
    ID = data.ID;
    Profile = data.Profile;
    KnifeIcon = data.KnifeIcon;
    BalloonIcon = data.BalloonIcon;
    Jewel = data.Price;
}

void CostumeItemContext::OnCostumeBuy() {
    PlayerManager& player = PlayerManager::Instance();
    const int jewels = player.Jewel();
    // The balance is read when the purchase is confirmed, and an exact match is enough: at a price
    // of 30, a balance of 30 leaves 0 and one of 29 is refused.
    if (jewels < data.Price) {
        PopupManager::ShowPopup(
            PopupContext::Builder("popup.jewelLack").SetConfirmText("popup.confirm").Build());
        return;
    }
    player.SetJewel(jewels - data.Price);
    PopupManager::ShowPopup(
        PopupContext::Builder("popup.buyComplete").SetConfirmText("popup.confirm").Build());
    player.AddCostume(data.ID);
}

}  // namespace Gravewick::Contexts::Lobby
