/*
 * Selects costume rows by ID or by owning character, and checks that the table is ordered by ID
 * and leaves no character without a costume. Validate uses DefaultOf for the second check.
 */
#include "game/content/character_skin_data.h"

namespace Gravewick {

const CharacterSkinData* CharacterSkinDataContainer::FindById(int id) const {
    return FindFirst([id](const CharacterSkinData& s) { return s.ID == id; });
}

std::vector<const CharacterSkinData*> CharacterSkinDataContainer::OfCharacter(
    Gravewick::CharacterType type) const {
    return FindAll([type](const CharacterSkinData& s) { return s.CharacterType == type; });
}

const CharacterSkinData* CharacterSkinDataContainer::DefaultOf(
    Gravewick::CharacterType type) const {
    // Compares IDs instead of taking the first match, so the result does not depend on row order:
    // owned IDs 5 then 2 give 2. The pointer refers to an element of ListItem.
    const CharacterSkinData* lowest = nullptr;
    for (const CharacterSkinData& s : ListItem)
        if (s.CharacterType == type && (lowest == nullptr || s.ID < lowest->ID))
            lowest = &s;
    return lowest;
}

void CharacterSkinDataContainer::Validate(const TableOrigin& origin) const {
    for (std::size_t i = 0; i < ListItem.size(); ++i)
        if (ListItem[i].ID != static_cast<int>(i))
            throw origin.RowError(i, "ID is " + std::to_string(ListItem[i].ID) +
                                         " but a costume's ID must equal its position " +
                                         std::to_string(i));
    // Costumes of different characters may be mixed freely; each character just needs one.
    for (int t = 0; t < kCharacterCount; ++t) {
        const auto type = static_cast<Gravewick::CharacterType>(t);
        if (DefaultOf(type) == nullptr)
            throw origin.Error("character " + std::string(engine::EnumToName(type)) +
                               " has no costume");
    }
}

}  // namespace Gravewick
