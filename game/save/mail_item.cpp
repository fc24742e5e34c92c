/*
 * Builds the log text of a mail and turns an advertisement prize into mail contents. The
 * conversion edits the mail in place and returns it, so calls can be chained.
 */
#include "game/save/mail_item.h"

#include "engine/util/composite_format.h"
#include "game/content/abs_reward_data.h"

namespace Gravewick::Save {

std::string MailItem::ToString() const {
    return engine::Format(
        "ID : {0}, Count : {1}, Title : {2}, Expiration : {3}, MailItemType : {4}", ID, Count,
        Title, ExpirationDate, MailItemType);
}

MailItem& MailItem::AbsRewardToMailItem(const Gravewick::AbsRewardData& absRewardData) {
    Count = absRewardData.Count;
    if (absRewardData.AbsRewardType == Gravewick::AbsRewardType::Jewel) {
        Icon = "Jewel_0";
        // Qualified because inside the struct the plain name means the field, not the enum.
        MailItemType = Gravewick::Save::MailItemType::Jewel;
    } else {
        Icon = "Fish_0";
        MailItemType = Gravewick::Save::MailItemType::Fish;
    }
    return *this;
}

}  // namespace Gravewick::Save
