/*
 * Builds the language list and keeps its selection in step with the player manager's language
 * code. A change there sets Code, and Code's own signal reruns MarkSelected over the items.
 */
#include "game/settings/contexts/language_change_context.h"

#include <memory>

#include "engine/core/log.h"
#include "game/content/locale_data.h"
#include "game/content/model_manager.h"
#include "game/lobby/ui_navigation.h"
#include "game/save/player_manager.h"

using Gravewick::Save::PlayerManager;

namespace Gravewick::Contexts::Lobby {

LanguageChangeContext::LanguageChangeContext() {
    PlayerManager& player = PlayerManager::Instance();
    Code = player.LanguageCode();
    languageChanged_ =
        player.On_LanguageCodeChanged.Connect([this](const std::string& code) { Code = code; });
    // Connected after Code got its first value, so that assignment marks nothing; the call at the
    // end of the constructor does it once the items exist.
    codeShown_ = Code.changed.Connect([this](const std::string&) { MarkSelected(); });

    const auto& table = ModelManager::Instance().LocaleDataContainer();
    const LocaleData* names = table ? table->FindByKey("language") : nullptr;
    const LocaleData* codes = table ? table->FindByKey("languageCode") : nullptr;
    if (!names || !codes) {
        engine::LogError(
            "content error: LocaleDataContainer has no row \"language\" or \"languageCode\"; "
            "the language list is empty");
        return;
    }
    // Each member pointer reads the same column of both rows, which pairs a language's name with
    // its own code.
    for (const auto column :
         {&LocaleData::Korean, &LocaleData::English, &LocaleData::Japanese, &LocaleData::Chinese})
        LanguageChangeItems.Add(
            std::make_shared<LanguageChangeItemContext>(names->*column, codes->*column));
    MarkSelected();
}

// Visits every item, so the former selection is cleared in the same pass; a code no item has
// leaves none selected.
void LanguageChangeContext::MarkSelected() {
    for (const auto& item : LanguageChangeItems)
        item->Selected = item->Code.Get() == Code.Get();
}

void LanguageChangeContext::OnClose() {
    UINavigation::Instance().CloseTop();
}

}  // namespace Gravewick::Contexts::Lobby
