#pragma once

#include <string>
#include <string_view>
#include <tuple>

#include "engine/core/asset_ref.h"
#include "engine/util/json_fields.h"
#include "game/content/asset_field.h"
#include "game/content/base_data.h"

namespace Gravewick {

/// A mail icon by name.
struct MailIconData : BaseData {
    int ID = 0;       ///< carried, not read by the game
    std::string Key;  ///< matched against a mail's Icon
    engine::AssetRef Icon;

    static constexpr auto Fields() {
        using R = MailIconData;
        return std::tuple{engine::Field{"ID", &R::ID}, engine::Field{"Key", &R::Key}};
    }
    static constexpr auto AssetFields() {
        return std::tuple{AssetField{"Icon", &MailIconData::Icon}};
    }
};

class MailIconDataContainer : public BaseContainer<MailIconData> {
public:
    static constexpr const char* kTableName = "MailIconDataContainer";

    /// The first row whose Key is `icon`.
    const MailIconData* FindByKey(std::string_view icon) const;
};

}  // namespace Gravewick
