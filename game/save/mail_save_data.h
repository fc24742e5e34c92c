#pragma once

#include <optional>
#include <tuple>
#include <vector>

#include "engine/util/json_fields.h"
#include "game/save/mail_item.h"

namespace Gravewick::Save {

/// File "Mail": the mailbox.
struct MailSaveData {
    int MailIndex = 0;  ///< the ID the next mail gets; grows by one per mail added
    std::optional<std::vector<MailItem>> MailItems;  ///< oldest first

    static constexpr auto Fields() {
        using R = MailSaveData;
        return std::tuple{engine::Field{"MailIndex", &R::MailIndex},
                          engine::Field{"MailItems", &R::MailItems}};
    }
    friend bool operator==(const MailSaveData&, const MailSaveData&) = default;
};

}  // namespace Gravewick::Save
