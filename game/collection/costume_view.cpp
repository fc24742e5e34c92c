/*
 * Passes the character to the lobby's costume selection by assigning its CharacterType, with no
 * effect when the master view, the selection or its costume context is missing.
 */
#include "game/collection/costume_view.h"

#include "engine/core/field_reader.h"
#include "game/lobby/lobby_master_view.h"

namespace Gravewick {

void CostumeView::SetUp(Gravewick::CharacterType characterType) {
    if (LobbyMasterView* master = lobbyMaster.get())
        if (auto* selection = master->CharacterSelection())
            if (const auto& costume = selection->Costume.Get())
                costume->CharacterType = characterType;
}

void CostumeView::Deserialize(engine::FieldReader& f) {
    UIView::Deserialize(f);
    f.ReadRef("lobbyMaster", lobbyMaster);
}

}  // namespace Gravewick
