#pragma once

namespace Gravewick {
struct CharacterSkinData;
}  // namespace Gravewick

namespace Gravewick::Contexts::Game {

/// The costume table's row of the costume the selected character wears (costume IDs are
/// positions in that table); null, with the reason logged, when the table is not loaded or
/// the save names no owned or known costume.
const CharacterSkinData* WornSkin();

}  // namespace Gravewick::Contexts::Game
