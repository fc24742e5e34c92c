/*
 * Passes a list of mails to the lobby's mail context, doing nothing when either the lobby view or
 * its context is absent; the view reference comes from content fields.
 */
#include "game/rewards/mail_view.h"

#include "engine/core/field_reader.h"
#include "game/lobby/lobby_master_view.h"

namespace Gravewick {

void MailView::Setup(const std::optional<std::vector<Gravewick::Save::MailItem>>& mailItems) {
    if (LobbyMasterView* master = lobbyMaster.get())
        if (auto* mail = master->Mail())
            mail->SetMailItems(mailItems);
}

void MailView::Deserialize(engine::FieldReader& f) {
    UIView::Deserialize(f);
    f.ReadRef("lobbyMaster", lobbyMaster);
}

}  // namespace Gravewick
