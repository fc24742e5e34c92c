#pragma once

#include <string>
#include <string_view>
#include <tuple>

#include "engine/core/asset_ref.h"
#include "engine/util/json_fields.h"
#include "game/content/asset_field.h"
#include "game/content/base_data.h"
#include "game/content/game_data_enums.h"

namespace Gravewick {

/// One sound by key.
struct SoundData : BaseData {
    std::string SoundKey;
    engine::AssetRef Audio;                              ///< the sound clip
    Gravewick::SoundType SoundType = SoundType::Effect;  ///< carried, not read by the game

    static constexpr auto Fields() {
        using R = SoundData;
        return std::tuple{engine::Field{"SoundKey", &R::SoundKey},
                          engine::Field{"SoundType", &R::SoundType}};
    }
    static constexpr auto AssetFields() {
        return std::tuple{AssetField{"Audio", &SoundData::Audio}};
    }
};

class SoundDataContainer : public BaseContainer<SoundData> {
public:
    static constexpr const char* kTableName = "SoundDataContainer";

    /// The first row whose SoundKey is `key` (exact comparison).
    const SoundData* FindByKey(std::string_view key) const;
    /// The first row whose Audio is `clip`.
    const SoundData* FindByAudio(const engine::AssetRef& clip) const;
};

}  // namespace Gravewick
