#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "engine/core/asset_ref.h"
#include "engine/util/json_fields.h"
#include "game/content/asset_field.h"
#include "game/content/base_data.h"

namespace Gravewick {

/// One dialogue line of a scenario.
struct ScenarioTalkData : BaseData {
    int ID = 0;                   ///< scenario the line belongs to
    int Order = 0;                ///< position of the line within the scenario
    std::string BGM;              ///< sound key of music to start, or empty
    std::string Effect;           ///< sound key of an effect to play, or empty
    std::string Name;             ///< speaker name
    std::string Context;          ///< line text
    float TypingSpeed = 0;        ///< typing speed of the line
    float EffectDelay = 0;        ///< carried, not read by the game
    engine::AssetRef Portrait;    ///< speaker picture, or none
    engine::AssetRef Background;  ///< background picture, or none

    static constexpr auto Fields() {
        using R = ScenarioTalkData;
        return std::tuple{engine::Field{"ID", &R::ID},
                          engine::Field{"Order", &R::Order},
                          engine::Field{"BGM", &R::BGM},
                          engine::Field{"Effect", &R::Effect},
                          engine::Field{"Name", &R::Name},
                          engine::Field{"Context", &R::Context},
                          engine::Field{"TypingSpeed", &R::TypingSpeed},
                          engine::Field{"EffectDelay", &R::EffectDelay}};
    }
    static constexpr auto AssetFields() {
        using R = ScenarioTalkData;
        return std::tuple{AssetField{"Portrait", &R::Portrait},
                          AssetField{"Background", &R::Background}};
    }
};

class ScenarioTalkDataContainer : public BaseContainer<ScenarioTalkData> {
public:
    static constexpr const char* kTableName = "ScenarioTalkDataContainer";

    /// The lines of scenario `id`, sorted by Order (lines of equal Order keep list order).
    std::vector<const ScenarioTalkData*> LinesOf(int id) const;
};

}  // namespace Gravewick
