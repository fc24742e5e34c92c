#pragma once

#include "engine/core/ref.h"
#include "game/collection/contexts/shop_type.h"
#include "game/lobby/ui_view.h"

namespace Gravewick {

class LobbyMasterView;

/// The shop panel, pushed as "Shop". Content fields: "viewName", "lobbyMaster".
class ShopView : public UIView {
public:
    ENGINE_COMPONENT(ShopView)

    engine::Ref<LobbyMasterView> lobbyMaster;

    /// Shows the page `shopType` ("Shop.ShopType" of the lobby); nothing while the lobby is
    /// not built.
    void SetUp(Gravewick::Contexts::ShopType shopType);

    void Deserialize(engine::FieldReader& f) override;
};

}  // namespace Gravewick
