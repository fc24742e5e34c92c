#pragma once

#include <string>
#include <string_view>
#include <tuple>

#include "engine/core/asset_ref.h"
#include "engine/util/json_fields.h"
#include "game/content/asset_field.h"
#include "game/content/base_data.h"

namespace Gravewick {

/// A visual effect by name.
struct EffectData : BaseData {
    std::string EffectKey;
    engine::AssetRef Effect;  ///< object template of the effect

    static constexpr auto Fields() {
        return std::tuple{engine::Field{"EffectKey", &EffectData::EffectKey}};
    }
    static constexpr auto AssetFields() {
        return std::tuple{AssetField{"Effect", &EffectData::Effect}};
    }
};

class EffectDataContainer : public BaseContainer<EffectData> {
public:
    static constexpr const char* kTableName = "EffectDataContainer";

    /// The first row whose EffectKey is `name`.
    const EffectData* FindByKey(std::string_view name) const;
};

}  // namespace Gravewick
