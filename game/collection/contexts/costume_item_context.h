#pragma once

#include <memory>

#include "engine/core/asset_ref.h"
#include "engine/ui/binding/context.h"
#include "engine/ui/binding/property.h"
#include "game/content/character_skin_data.h"

namespace Gravewick::Contexts::Lobby {

/// One costume of the costume list, set once from its table row.
class CostumeItemContext : public engine::Context,
                           public std::enable_shared_from_this<CostumeItemContext> {
public:
    explicit CostumeItemContext(const Gravewick::CharacterSkinData& data);

    /// The costume's row (a copy: the list outlives no table, but needs none of its life).
    const Gravewick::CharacterSkinData data;

    engine::Property<Gravewick::CharacterType> CharacterType{this, "CharacterType",
                                                             Gravewick::CharacterType::Angler};
    engine::Property<int> ID{this, "ID", 0};
    engine::Property<engine::AssetRef> Profile{this, "Profile"};
    engine::Property<engine::AssetRef> KnifeIcon{this, "KnifeIcon"};
    engine::Property<engine::AssetRef> BalloonIcon{this, "BalloonIcon"};
    engine::Property<int> Jewel{this, "Jewel", 0};
    /// The player owns the costume, and the character wears it; kept by the list's context.
    engine::Property<bool> Owned{this, "Owned", false};
    engine::Property<bool> Worn{this, "Worn", false};

    /// The purchase's confirm action: too few jewels say so; otherwise the price is paid,
    /// the purchase is confirmed and the costume is added (not worn).
    void OnCostumeBuy();
};

}  // namespace Gravewick::Contexts::Lobby
