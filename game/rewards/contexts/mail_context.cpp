/*
 * Keeps the list of mails on show and takes them singly or all together. SetMailItems fills the
 * list, the two take methods pass mail ids to the player manager and then drop the entries, and
 * the list's change signal keeps Empty up to date for all of them.
 */
#include "game/rewards/contexts/mail_context.h"

#include <algorithm>
#include <memory>

#include "game/content/sound_manager.h"
#include "game/lobby/popup_context.h"
#include "game/lobby/popup_manager.h"
#include "game/lobby/ui_navigation.h"
#include "game/save/player_manager.h"

using Gravewick::Save::PlayerManager;

namespace Gravewick::Contexts::Lobby {

MailContext::MailContext() {
    // The methods below never set Empty themselves; they rely on this handler.
    listed_ = MailItems.changed.Connect(
        [this](const engine::CollectionChange&) { Empty = MailItems.empty(); });
}

void MailContext::SetMailItems(
    const std::optional<std::vector<Gravewick::Save::MailItem>>& mailItems) {
    MailItems.Clear();
    if (!mailItems)
        return;
    for (const Gravewick::Save::MailItem& mail : *mailItems)
        MailItems.Add(std::make_shared<MailItemContext>(mail));
}

void MailContext::OnGetItem(const MailItemContext& mailItemContext) {
    SoundManager::PlayEffect("Ui_Click");
    // Matched by address, not by mail id, so a context left over from an earlier list is not found
    // and takes nothing, though the click is still heard.
    const auto listed = std::find_if(MailItems.begin(), MailItems.end(), [&](const auto& item) {
        return item.get() == &mailItemContext;
    });
    if (listed == MailItems.end())
        return;
    // The list may hold the last reference to the context: keep it while it is taken.
    const std::shared_ptr<MailItemContext> item = *listed;
    PopupManager::ShowPopup(PopupContext::Builder("mail.reward").Build());
    PlayerManager::Instance().ReceiveMail(item->id);
    MailItems.Remove(item);
}

void MailContext::OnAllGetItems() {
    SoundManager::PlayEffect("Ui_Click");
    if (MailItems.empty())
        return;
    PopupManager::ShowPopup(PopupContext::Builder("mail.allReward").Build());
    // Taking a mail may raise events whose handlers read the list: take from a copy.
    const std::vector<std::shared_ptr<MailItemContext>> items(MailItems.begin(), MailItems.end());
    for (const auto& item : items)
        PlayerManager::Instance().ReceiveMail(item->id);
    // Cleared once after the loop, so the entries stay listed while the mails are being taken.
    MailItems.Clear();
}

void MailContext::OnClose() {
    UINavigation::Instance().CloseTop();
}

}  // namespace Gravewick::Contexts::Lobby
