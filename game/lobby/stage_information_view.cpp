/*
 * Passes a stage number on to the lobby's stage information context, and does nothing while the
 * lobby reference or that context is missing.
 */
#include "game/lobby/stage_information_view.h"

#include "engine/core/field_reader.h"
#include "game/lobby/lobby_master_view.h"

namespace Gravewick {

void StageInformationView::SetUp(int stage) {
    if (LobbyMasterView* master = lobbyMaster.get())
        if (auto* info = master->StageInformation())
            info->SetStage(stage);
}

void StageInformationView::Deserialize(engine::FieldReader& f) {
    UIView::Deserialize(f);
    f.ReadRef("lobbyMaster", lobbyMaster);
}

}  // namespace Gravewick
