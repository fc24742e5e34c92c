#pragma once

#include "engine/core/ref.h"
#include "game/content/game_data_enums.h"
#include "game/lobby/ui_view.h"

namespace Gravewick {

class LobbyMasterView;

/// The costume panel, pushed as "Costume". Content fields: "viewName", "lobbyMaster".
class CostumeView : public UIView {
public:
    ENGINE_COMPONENT(CostumeView)

    engine::Ref<LobbyMasterView> lobbyMaster;

    /// Lists the costumes of `characterType` (the list is rebuilt only for a new
    /// character); nothing while the lobby is not built.
    void SetUp(Gravewick::CharacterType characterType);

    void Deserialize(engine::FieldReader& f) override;
};

}  // namespace Gravewick
