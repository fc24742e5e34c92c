#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "engine/core/asset_ref.h"
#include "engine/util/json_fields.h"
#include "game/content/asset_field.h"
#include "game/content/base_data.h"
#include "game/content/game_data_enums.h"

namespace Gravewick {

/// One story scenario of the scenario list.
struct ScenarioData : BaseData {
    int ID = 0;
    std::string Name;         ///< title
    engine::AssetRef Lock;    ///< list picture while not owned
    engine::AssetRef Unlock;  ///< list picture once owned
    int Price = 0;            ///< stars the player must have earned to open it
    Gravewick::ScenarioType ScenarioType = Gravewick::ScenarioType::Character;
    Gravewick::CharacterType CharacterType =
        Gravewick::CharacterType::Angler;  ///< whose story it is

    static constexpr auto Fields() {
        using R = ScenarioData;
        return std::tuple{engine::Field{"ID", &R::ID}, engine::Field{"Name", &R::Name},
                          engine::Field{"Price", &R::Price},
                          engine::Field{"ScenarioType", &R::ScenarioType},
                          engine::Field{"CharacterType", &R::CharacterType}};
    }
    static constexpr auto AssetFields() {
        using R = ScenarioData;
        return std::tuple{AssetField{"Lock", &R::Lock}, AssetField{"Unlock", &R::Unlock}};
    }
};

class ScenarioDataContainer : public BaseContainer<ScenarioData> {
public:
    static constexpr const char* kTableName = "ScenarioDataContainer";

    /// The character stories of `type` (ScenarioType Character), in list order.
    std::vector<const ScenarioData*> CharacterStories(Gravewick::CharacterType type) const;
    /// The first row whose ID is `id`.
    const ScenarioData* FindById(int id) const;
};

}  // namespace Gravewick
