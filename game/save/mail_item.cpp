#include "game/save/mail_item.h"

#include "engine/util/composite_format.h"

namespace Gravewick::Save {

std::string MailItem::ToString() const {
    return engine::Format(
        "ID : {0}, Count : {1}, Title : {2}, Expiration : {3}, MailItemType : {4}", ID, Count,
        Title, ExpirationDate, MailItemType);
}

}  // namespace Gravewick::Save
