#pragma once

#include <optional>
#include <tuple>
#include <vector>

#include "engine/util/date_time.h"
#include "engine/util/json_fields.h"

namespace Gravewick::Save {

/// One character owned.
struct CharacterItem {
    int CharacterID = 0;        ///< character type, 0 to 3
    int Costume = 0;            ///< ID of the skin this character wears
    engine::DateTime MeetDate;  ///< when the character was gained (UTC)

    static constexpr auto Fields() {
        using R = CharacterItem;
        return std::tuple{engine::Field{"CharacterID", &R::CharacterID},
                          engine::Field{"Costume", &R::Costume},
                          engine::Field{"MeetDate", &R::MeetDate}};
    }
    friend bool operator==(const CharacterItem&, const CharacterItem&) = default;
};

/// One costume (character skin) owned.
struct Costume {
    int CostumeID = 0;         ///< skin ID
    engine::DateTime BuyDate;  ///< when it was gained (UTC)

    static constexpr auto Fields() {
        using R = Costume;
        return std::tuple{engine::Field{"CostumeID", &R::CostumeID},
                          engine::Field{"BuyDate", &R::BuyDate}};
    }
    friend bool operator==(const Costume&, const Costume&) = default;
};

/// File "Character": the selected character and the characters and costumes owned.
struct CharacterSaveData {
    int Character = 0;                                     ///< the selected character type
    std::optional<std::vector<CharacterItem>> Characters;  ///< in the order met
    std::optional<std::vector<Costume>> Costumes;          ///< in the order acquired

    static constexpr auto Fields() {
        using R = CharacterSaveData;
        return std::tuple{engine::Field{"Character", &R::Character},
                          engine::Field{"Characters", &R::Characters},
                          engine::Field{"Costumes", &R::Costumes}};
    }
    friend bool operator==(const CharacterSaveData&, const CharacterSaveData&) = default;
};

}  // namespace Gravewick::Save
