#pragma once

#include <optional>
#include <vector>

#include "engine/core/ref.h"
#include "game/lobby/ui_view.h"
#include "game/save/mail_item.h"

namespace Gravewick {

class LobbyMasterView;

/// The mailbox panel, pushed as "Mail". Content fields: "viewName", "lobbyMaster".
class MailView : public UIView {
public:
    ENGINE_COMPONENT(MailView)

    engine::Ref<LobbyMasterView> lobbyMaster;

    /// Lists `mailItems` in the lobby's mail context; nothing while the lobby is not built.
    void Setup(const std::optional<std::vector<Gravewick::Save::MailItem>>& mailItems);

    void Deserialize(engine::FieldReader& f) override;
};

}  // namespace Gravewick
