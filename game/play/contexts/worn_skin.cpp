/*
 * Finds the costume table's row for the worn costume, using the saved costume number as a position
 * in the table. Each failure logs its own reason and yields null, so a caller has to cope with
 * having no row.
 */
#include "game/play/contexts/worn_skin.h"

#include <string>

#include "engine/core/log.h"
#include "game/content/character_skin_data.h"
#include "game/content/model_manager.h"
#include "game/save/player_manager.h"
#include "game/save/save_error.h"

using namespace Gravewick::Save;

namespace Gravewick::Contexts::Game {

const CharacterSkinData* WornSkin() {
    const auto& skins = ModelManager::Instance().CharacterSkinDataContainer();
    if (!skins) {
        engine::LogError(
            "content error: the costume table (CharacterSkinDataContainer) is not loaded; "
            "templates keep their own pictures");
        return nullptr;
    }
    int costume = 0;
    try {
        costume = PlayerManager::Instance().Costume();
    } catch (const Gravewick::Save::SaveError& e) {
        engine::LogError(std::string("the worn costume cannot be read: ") + e.what());
        return nullptr;
    }
    // With five rows, 0 to 4 pass; 5 or a negative number is logged and refused.
    if (costume < 0 || static_cast<size_t>(costume) >= skins->ListItem.size()) {
        engine::LogError("content error: CharacterSkinDataContainer has no row at position " +
                         std::to_string(costume) + " (the worn costume)");
        return nullptr;
    }
    // Points into the table's own list, so the caller must not free it.
    return &skins->ListItem[static_cast<size_t>(costume)];
}

}  // namespace Gravewick::Contexts::Game
