/*
 * Fills a character's story list and opens locked stories against the player's star total. Setting
 * CharacterType rebuilds ScenarioItems through the connection made in the constructor. Test
 * remembers the item and shows a question whose confirm action calls Buy; Buy works on that
 * remembered item, so it does nothing before a first Test. A successful Buy records the story with
 * the player manager and then marks the item open.
 */
#include "game/scenario/contexts/scenario_context.h"

#include "engine/core/log.h"
#include "game/content/model_manager.h"
#include "game/content/scenario_data.h"
#include "game/content/sound_manager.h"
#include "game/lobby/contexts/profile_context.h"
#include "game/lobby/popup_context.h"
#include "game/lobby/popup_manager.h"
#include "game/lobby/popup_summit_type.h"
#include "game/lobby/ui_navigation.h"
#include "game/save/player_manager.h"
#include "game/save/save_error.h"

namespace Gravewick::Contexts::Lobby {

ScenarioContext::ScenarioContext() {
    Stars = ProfileContext::TotalStars();
    characterChanged_ =
        CharacterType.changed.Connect([this](const std::optional<Gravewick::CharacterType>&) {
            CharacterTypeProperty_ValueChanged();
        });
}

void ScenarioContext::CharacterTypeProperty_ValueChanged() {
    // Cleared before the checks, so an unset character or a missing table leaves an empty list,
    // not the previous character's.
    ScenarioItems.Clear();
    const auto& table = ModelManager::Instance().ScenarioDataContainer();
    if (!table || !CharacterType.Get())
        return;
    for (const Gravewick::ScenarioData* row : table->CharacterStories(*CharacterType.Get()))
        ScenarioItems.Add(std::make_shared<ScenarioItemContext>(*row));
}

void ScenarioContext::Test(const std::shared_ptr<ScenarioItemContext>& item) {
    // Stored before the null check: a null item also forgets the earlier one, and a later Buy
    // returns at once.
    scenarioItem = item;
    SoundManager::PlayEffect("Ui_Click");
    if (!item)
        return;
    PopupManager::ShowPopup(PopupContext::Builder("popup.scenario.buy")
                                .SetConfirmText("popup.starBuySummit")
                                .AddConfirmValues(item->scenarioData.Price)
                                .SetPopupSummitType(PopupSummitType::Type_2)
                                .AddConfirm([this] { Buy(); })
                                .Build());
}

void ScenarioContext::Buy() {
    if (!scenarioItem)
        return;
    const auto& table = ModelManager::Instance().ScenarioDataContainer();
    const Gravewick::ScenarioData* row =
        table ? table->FindById(scenarioItem->scenarioData.ID) : nullptr;
    if (!row)
        return;
    // Equality is enough: at a price of 30, 30 stars open the story and 29 bring up the notice.
    if (ProfileContext::TotalStars() < row->Price) {
        PopupManager::ShowPopup(PopupContext::Builder("popup.starLack").Build());
        return;
    }
    try {
        Gravewick::Save::PlayerManager::Instance().AddScenarios(row->ID);
    } catch (const Gravewick::Save::SaveError& e) {
        // The question just closes; the story stays locked.
        engine::LogError("scenario " + std::to_string(row->ID) + " cannot be opened: " + e.what());
        return;
    }
    // Reached only when AddScenarios threw no SaveError, so a failed save leaves the item locked
    // on screen.
    scenarioItem->Open = true;
}

void ScenarioContext::OnClose() {
    UINavigation::Instance().CloseTop();
}

}  // namespace Gravewick::Contexts::Lobby
