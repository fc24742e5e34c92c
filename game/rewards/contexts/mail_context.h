#pragma once

#include <optional>
#include <vector>

#include "engine/ui/binding/collection.h"
#include "engine/ui/binding/command.h"
#include "engine/ui/binding/context.h"
#include "engine/ui/binding/property.h"
#include "engine/ui/binding/signal.h"
#include "game/rewards/contexts/mail_item_context.h"
#include "game/save/mail_item.h"

namespace Gravewick::Contexts::Lobby {

/// The mailbox panel: the mails as they were when it opened, oldest first.
class MailContext : public engine::Context {
public:
    MailContext();

    engine::Collection<MailItemContext> MailItems{this, "MailItems"};
    /// True while nothing is listed (the panel then says the box is empty).
    engine::Property<bool> Empty{this, "Empty", true};

    /// One item per mail, in list order, in place of what was listed; none for no list.
    void SetMailItems(const std::optional<std::vector<Gravewick::Save::MailItem>>& mailItems);

    /// Plays "Ui_Click", shows "mail.reward", takes the mail and removes it from the list.
    /// An item that is not listed takes nothing.
    void OnGetItem(const MailItemContext& mailItemContext);
    /// Plays "Ui_Click"; with mails listed shows "mail.allReward" once, takes them all in
    /// order and empties the list. An empty list shows nothing.
    void OnAllGetItems();
    /// Plays "Ui_Click" and closes the top panel.
    void OnClose();

private:
    engine::Connection listed_;
    engine::Command OnGetItem_{this, "OnGetItem", [this](const engine::BoundValue& arg) {
                                   if (auto item = engine::AsContext<MailItemContext>(arg))
                                       OnGetItem(*item);
                               }};
    engine::Command OnAllGetItems_{this, "OnAllGetItems", [this] { OnAllGetItems(); }};
    engine::Command OnClose_{this, "OnClose", [this] { OnClose(); }};
};

}  // namespace Gravewick::Contexts::Lobby
