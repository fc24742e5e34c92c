/*
 * Fills one language entry and, when the player picks it, hands its code to the player manager as
 * the new language code.
 */
#include "game/settings/contexts/language_change_item_context.h"

#include "game/save/player_manager.h"

namespace Gravewick::Contexts::Lobby {

LanguageChangeItemContext::LanguageChangeItemContext(std::string language, std::string code) {
    Language = std::move(language);
    Code = std::move(code);
}

void LanguageChangeItemContext::OnLanguageChange() {
    Gravewick::Save::PlayerManager::Instance().SetLanguageCode(Code);
}

}  // namespace Gravewick::Contexts::Lobby
