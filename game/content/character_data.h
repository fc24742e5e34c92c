#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "engine/core/asset_ref.h"
#include "engine/util/json_fields.h"
#include "game/content/asset_field.h"
#include "game/content/base_data.h"
#include "game/content/content_error.h"
#include "game/content/game_data_enums.h"

namespace Gravewick {

/// One playable character.
struct CharacterData : BaseData {
    int ID = 0;                   ///< equals its CharacterType value and its position
    std::string Name;             ///< locale key of the character's name
    std::string EnterSound;       ///< sound key played when a stage is entered
    std::string WinSound;         ///< sound key played when a stage is cleared
    std::string BalloonPopSound;  ///< sound key; carried, not read by the game
    Gravewick::CharacterType CharacterType = Gravewick::CharacterType::Angler;
    std::vector<engine::AssetRef> Portraits;  ///< frames of the lobby profile animation

    static constexpr auto Fields() {
        using R = CharacterData;
        return std::tuple{engine::Field{"ID", &R::ID},
                          engine::Field{"Name", &R::Name},
                          engine::Field{"EnterSound", &R::EnterSound},
                          engine::Field{"WinSound", &R::WinSound},
                          engine::Field{"BalloonPopSound", &R::BalloonPopSound},
                          engine::Field{"CharacterType", &R::CharacterType}};
    }
    static constexpr auto AssetFields() {
        return std::tuple{AssetField{"Portraits", &CharacterData::Portraits}};
    }
};

/// One row per character, at the position of its CharacterType, so the row can be taken by
/// position, by ID or by CharacterType alike.
class CharacterDataContainer : public BaseContainer<CharacterData> {
public:
    static constexpr const char* kTableName = "CharacterDataContainer";

    /// The row at the position of `type`.
    const CharacterData* AtPosition(Gravewick::CharacterType type) const {
        return At(static_cast<int>(type));
    }
    /// The first row whose CharacterType is `type`.
    const CharacterData* FindByType(Gravewick::CharacterType type) const;
    /// The first row whose ID is `id`.
    const CharacterData* FindById(int id) const;

    void Validate(const TableOrigin& origin) const;
};

}  // namespace Gravewick
