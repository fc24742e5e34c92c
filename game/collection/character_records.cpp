/*
 * Answers small lookups on the costume table and the saved characters. Costume questions go
 * through the table in ModelManager and ownership through the player's save, and an absent table,
 * row or entry comes back as null or an empty result.
 */
#include "game/collection/character_records.h"

#include <string>

#include "engine/core/log.h"
#include "game/content/model_manager.h"
#include "game/save/player_manager.h"

namespace Gravewick {

const CharacterSkinData* CostumeRow(int costume) {
    const auto& table = ModelManager::Instance().CharacterSkinDataContainer();
    return table ? table->At(costume) : nullptr;
}

engine::AssetRef CardPicture(int costume) {
    const CharacterSkinData* row = CostumeRow(costume);
    // Tests the row before its pictures, since front() on an empty list is undefined.
    if (!row || row->Profiles.empty()) {
        engine::LogError("content error: costume " + std::to_string(costume) +
                         " has no row with a profile picture in CharacterSkinDataContainer");
        return {};
    }
    return row->Profiles.front();
}

// The first save entry with this CharacterID decides; an absent character list counts as owning
// nobody.
std::optional<int> WornCostume(int character) {
    const auto save = Save::PlayerManager::Instance().CharacterSave();
    if (save.Characters)
        for (const Save::CharacterItem& item : *save.Characters)
            if (item.CharacterID == character)
                return item.Costume;
    return std::nullopt;
}

std::optional<int> FirstCostume(int character) {
    const auto& table = ModelManager::Instance().CharacterSkinDataContainer();
    if (!table)
        return std::nullopt;
    const auto rows = table->OfCharacter(static_cast<CharacterType>(character));
    return rows.empty() ? std::nullopt : std::optional<int>(rows.front()->ID);
}

std::optional<int> DefaultCostume(int character) {
    const auto& table = ModelManager::Instance().CharacterSkinDataContainer();
    const CharacterSkinData* row =
        table ? table->DefaultOf(static_cast<CharacterType>(character)) : nullptr;
    return row ? std::optional<int>(row->ID) : std::nullopt;
}

// Owning a character means having an entry in the save, so one wearing costume 0 still counts as
// owned.
bool OwnsCharacter(int character) {
    return WornCostume(character).has_value();
}

}  // namespace Gravewick
