#pragma once

#include "engine/core/ref.h"
#include "game/lobby/ui_view.h"

namespace Gravewick {

class LobbyMasterView;

/// The stage information panel, pushed as "StageInfomation". Content fields: "viewName",
/// "lobbyMaster".
class StageInformationView : public UIView {
public:
    ENGINE_COMPONENT(StageInformationView)

    engine::Ref<LobbyMasterView> lobbyMaster;

    /// Fills the lobby's stage information for `stage`; a stage without a table row leaves
    /// it as it was.
    void SetUp(int stage);

    void Deserialize(engine::FieldReader& f) override;
};

}  // namespace Gravewick
