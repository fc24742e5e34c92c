#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "engine/util/date_time.h"
#include "engine/util/enum_names.h"
#include "engine/util/json_fields.h"

namespace Gravewick {
struct AbsRewardData;
}  // namespace Gravewick

namespace Gravewick::Save {

/// What a mail gives.
enum class MailItemType : std::int32_t { Fish = 0, Jewel = 1 };

constexpr auto EnumNames(MailItemType) {
    return std::to_array<engine::EnumName<MailItemType>>(
        {{MailItemType::Fish, "Fish"}, {MailItemType::Jewel, "Jewel"}});
}

/// One mail waiting in the mailbox, with the reward it grants when received.
struct MailItem {
    int ID = 0;     ///< unique within the mailbox, given by the mailbox when the mail is added
    int Count = 0;  ///< how many fish or jewels
    std::optional<std::string> Icon;   ///< key in the mail icon table ("Fish_0", "Jewel_0", …)
    std::optional<std::string> Title;  ///< a locale key or plain text
    engine::DateTime ReceivedDate;
    engine::DateTime ExpirationDate;  ///< stored only: expired mail stays and still pays
    Gravewick::Save::MailItemType MailItemType = Gravewick::Save::MailItemType::Fish;

    /// "ID : 2, Count : 5, Title : t, Expiration : 2026-03-04T00:00:00Z, MailItemType : Jewel"
    /// (the date-time in its ISO 8601 text).
    std::string ToString() const;
    /// Fills Count, Icon and MailItemType from an advertisement prize ("Fish_0" or "Jewel_0");
    /// the other fields stay as they are.
    MailItem& AbsRewardToMailItem(const Gravewick::AbsRewardData& absRewardData);

    static constexpr auto Fields() {
        using R = MailItem;
        return std::tuple{engine::Field{"ID", &R::ID},
                          engine::Field{"Count", &R::Count},
                          engine::Field{"Icon", &R::Icon},
                          engine::Field{"Title", &R::Title},
                          engine::Field{"ReceivedDate", &R::ReceivedDate},
                          engine::Field{"ExpirationDate", &R::ExpirationDate},
                          engine::Field{"MailItemType", &R::MailItemType}};
    }
    friend bool operator==(const MailItem&, const MailItem&) = default;
};

}  // namespace Gravewick::Save
