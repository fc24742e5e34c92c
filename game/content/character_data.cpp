/*
 * Looks up character rows by a predicate on type or ID and, in Validate, enforces the layout in
 * which type, ID and position are the same number. AtPosition relies on that layout; the two
 * searches do not.
 */
#include "game/content/character_data.h"

namespace Gravewick {

const CharacterData* CharacterDataContainer::FindByType(Gravewick::CharacterType type) const {
    return FindFirst([type](const CharacterData& c) { return c.CharacterType == type; });
}

const CharacterData* CharacterDataContainer::FindById(int id) const {
    return FindFirst([id](const CharacterData& c) { return c.ID == id; });
}

void CharacterDataContainer::Validate(const TableOrigin& origin) const {
    for (std::size_t i = 0; i < ListItem.size(); ++i) {
        const CharacterData& c = ListItem[i];
        const int type = static_cast<int>(c.CharacterType);
        if (type != static_cast<int>(i) || c.ID != static_cast<int>(i))
            throw origin.RowError(
                i, "character " + std::string(engine::EnumToName(c.CharacterType)) + " (ID " +
                       std::to_string(c.ID) + ") is out of place: the row at position " +
                       std::to_string(i) + " must have CharacterType " + std::to_string(i) +
                       " and ID " + std::to_string(i));
    }
    // The loop only proves that the rows present are in order. A table with just rows 0 to 2
    // passes it, as does an empty one, so the count needs its own check.
    if (ListItem.size() != static_cast<std::size_t>(kCharacterCount))
        throw origin.Error("needs one row for each of the " + std::to_string(kCharacterCount) +
                           " characters, has " + std::to_string(ListItem.size()));
}

}  // namespace Gravewick
