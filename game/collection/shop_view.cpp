/*
 * Hands the requested page to the lobby's shop by assigning its ShopType, with no effect when the
 * master view or its shop is missing.
 */
#include "game/collection/shop_view.h"

#include "engine/core/field_reader.h"
#include "game/lobby/lobby_master_view.h"

namespace Gravewick {

void ShopView::SetUp(Gravewick::Contexts::ShopType shopType) {
    if (LobbyMasterView* master = lobbyMaster.get())
        if (auto* shop = master->Shop())
            shop->ShopType = shopType;
}

void ShopView::Deserialize(engine::FieldReader& f) {
    UIView::Deserialize(f);
    f.ReadRef("lobbyMaster", lobbyMaster);
}

}  // namespace Gravewick
