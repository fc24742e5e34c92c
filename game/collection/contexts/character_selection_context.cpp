#include "game/collection/contexts/character_selection_context.h"

#include "game/content/sound_manager.h"
#include "game/lobby/ui_navigation.h"
#include "game/save/player_manager.h"
#include "game/scenario/scenario_view.h"

namespace Gravewick::Contexts::Lobby {

CharacterSelectionContext::CharacterSelectionContext() {
    Scenario = std::make_shared<ScenarioContext>();
}

void CharacterSelectionContext::OnOpenScenario() {
    SoundManager::PlayEffect("Ui_Click");
    const auto character = static_cast<Gravewick::CharacterType>(
        Gravewick::Save::PlayerManager::Instance().Character());
    if (auto* view = dynamic_cast<ScenarioView*>(UINavigation::Instance().Push("Scenario"))) {
        view->SetUp(character);
        view->Show();
    }
}

}  // namespace Gravewick::Contexts::Lobby
