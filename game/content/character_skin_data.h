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

/// One costume of one character, with every picture the thrower, its projectiles and the
/// collection screens show in it.
struct CharacterSkinData : BaseData {
    int ID = 0;  ///< costume number from 0; also the row's position
    Gravewick::CharacterType CharacterType = Gravewick::CharacterType::Angler;  ///< owner character
    std::string SkinName;                    ///< carried, not read by the game
    int Price = 0;                           ///< in jewels
    std::vector<engine::AssetRef> Profiles;  ///< element 0: the character card picture
    engine::AssetRef Profile;                ///< costume list picture
    engine::AssetRef KnifeIcon;
    engine::AssetRef BalloonIcon;
    engine::AssetRef Knife;               ///< held and thrown
    engine::AssetRef Balloon;             ///< the balloon that lifts
    engine::AssetRef BalloonBall;         ///< held and thrown
    std::vector<engine::AssetRef> Heads;  ///< head frames of the thrower
    engine::AssetRef LeftHand;
    engine::AssetRef RightHand;
    engine::AssetRef Body;
    engine::AssetRef LeftLeg;
    engine::AssetRef RightLeg;
    std::vector<engine::AssetRef> Front;        ///< extras under the thrower's front anchor
    std::vector<engine::AssetRef> Back;         ///< extras under the thrower's back anchor
    std::vector<engine::AssetRef> VictoryPose;  ///< frames of the clear screen animation
    engine::AssetRef BalloonEffect;             ///< object template made when a balloon pops

    static constexpr auto Fields() {
        using R = CharacterSkinData;
        return std::tuple{
            engine::Field{"ID", &R::ID}, engine::Field{"CharacterType", &R::CharacterType},
            engine::Field{"SkinName", &R::SkinName}, engine::Field{"Price", &R::Price}};
    }
    static constexpr auto AssetFields() {
        using R = CharacterSkinData;
        return std::tuple{AssetField{"Profiles", &R::Profiles},
                          AssetField{"Profile", &R::Profile},
                          AssetField{"KnifeIcon", &R::KnifeIcon},
                          AssetField{"BalloonIcon", &R::BalloonIcon},
                          AssetField{"Knife", &R::Knife},
                          AssetField{"Balloon", &R::Balloon},
                          AssetField{"BalloonBall", &R::BalloonBall},
                          AssetField{"Heads", &R::Heads},
                          AssetField{"LeftHand", &R::LeftHand},
                          AssetField{"RightHand", &R::RightHand},
                          AssetField{"Body", &R::Body},
                          AssetField{"LeftLeg", &R::LeftLeg},
                          AssetField{"RightLeg", &R::RightLeg},
                          AssetField{"Front", &R::Front},
                          AssetField{"Back", &R::Back},
                          AssetField{"VictoryPose", &R::VictoryPose},
                          AssetField{"BalloonEffect", &R::BalloonEffect}};
    }
};

/// The costumes: the row at position n is costume n; a character's lowest costume ID is its
/// default costume.
class CharacterSkinDataContainer : public BaseContainer<CharacterSkinData> {
public:
    static constexpr const char* kTableName = "CharacterSkinDataContainer";

    /// The first row whose ID is `id`.
    const CharacterSkinData* FindById(int id) const;
    /// The costumes of one character, in list order.
    std::vector<const CharacterSkinData*> OfCharacter(Gravewick::CharacterType type) const;
    /// The costume with the lowest ID among `type`'s, or null when it has none.
    const CharacterSkinData* DefaultOf(Gravewick::CharacterType type) const;

    void Validate(const TableOrigin& origin) const;
};

}  // namespace Gravewick
