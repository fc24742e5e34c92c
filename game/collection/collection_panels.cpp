/*
 * Opens the costume and story panels for one character, setting each up before Show so that it
 * appears with that character's content.
 */
#include "game/collection/collection_panels.h"

#include "game/collection/costume_view.h"
#include "game/content/sound_manager.h"
#include "game/lobby/ui_navigation.h"
#include "game/scenario/scenario_view.h"

namespace Gravewick {

void OpenCostumePanel(int character) {
    SoundManager::PlayEffect("Ui_Click");
    // A null result or a view of another type fails the cast.
    if (auto* view = dynamic_cast<CostumeView*>(UINavigation::Instance().Push("Costume"))) {
        view->SetUp(static_cast<CharacterType>(character));
        view->Show();
    }
}

void OpenScenarioPanel(int character) {
    SoundManager::PlayEffect("Ui_Click");
    UIView* view = UINavigation::Instance().Push("Scenario");
    // A view of another type skips SetUp but is still shown below.
    if (auto* stories = dynamic_cast<ScenarioView*>(view))
        stories->SetUp(static_cast<CharacterType>(character));
    if (view)
        view->Show();
}

}  // namespace Gravewick
