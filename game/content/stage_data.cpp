/*
 * Finds stages by ID or by position. Validate makes the two agree, so NextAfter can step by index.
 */
#include "game/content/stage_data.h"

namespace Gravewick {

const StageData* StageDataContainer::FindById(int stage) const {
    return FindFirst([stage](const StageData& s) { return s.ID == stage; });
}

// Negative input is refused before the addition; otherwise -1 would become position 0 and return
// the first stage.
const StageData* StageDataContainer::NextAfter(int stage) const {
    return stage < 0 ? nullptr : At(stage + 1);
}

void StageDataContainer::Validate(const TableOrigin& origin) const {
    for (std::size_t i = 0; i < ListItem.size(); ++i)
        if (ListItem[i].ID != static_cast<int>(i))
            throw origin.RowError(i, "ID is " + std::to_string(ListItem[i].ID) +
                                         " but a stage's ID must equal its position " +
                                         std::to_string(i));
}

}  // namespace Gravewick
