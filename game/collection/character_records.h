#pragma once

#include <optional>

#include "engine/core/asset_ref.h"
#include "game/content/character_skin_data.h"

namespace Gravewick {

// What the collection screens read of the costume table and the character record.

/// The costume row at position `costume` (positions equal IDs), or null.
const CharacterSkinData* CostumeRow(int costume);
/// The card picture of `costume` (its first profile picture); none, with a content error
/// logged, when the row or its pictures are missing.
engine::AssetRef CardPicture(int costume);
/// The costume `character` wears, or none when the player does not own it.
std::optional<int> WornCostume(int character);
/// The first costume row of `character` in table order; none when it has none.
std::optional<int> FirstCostume(int character);
/// The lowest costume ID of `character`; none when the table has no costume of it.
std::optional<int> DefaultCostume(int character);
bool OwnsCharacter(int character);

}  // namespace Gravewick
