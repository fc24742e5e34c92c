/*
 * Copies one saved mail into the values its list entry shows, and keeps the mail's id so that
 * MailContext can take that mail later.
 */
#include "game/rewards/contexts/mail_item_context.h"

#include "game/content/mail_icon_data.h"
#include "game/content/model_manager.h"

using Gravewick::Save::MailItemType;

namespace Gravewick::Contexts::Lobby {

MailItemContext::MailItemContext(const Gravewick::Save::MailItem& mailItem) : id(mailItem.ID) {
    Name = mailItem.Title.value_or(std::string());
    Count = mailItem.Count;
    Context = GetMainTypeToString(mailItem.MailItemType);
    const auto& icons = ModelManager::Instance().MailIconDataContainer();
    // Without a matching row Icon and HasIcon keep their defaults.
    if (const MailIconData* row = icons ? icons->FindByKey(mailItem.Icon.value_or("")) : nullptr) {
        Icon = row->Icon;
        HasIcon = !row->Icon.empty();
    }
}

std::string MailItemContext::GetMainTypeToString(MailItemType mailItemType) {
    switch (mailItemType) {
        case MailItemType::Fish:
            return "mailReward.fish";
        case MailItemType::Jewel:
            return "mailReward.jewel";
    }
    // Reached when the type matches neither case; the entry then carries an empty type text.
    return "";
}

}  // namespace Gravewick::Contexts::Lobby
