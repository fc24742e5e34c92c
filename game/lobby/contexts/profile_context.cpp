/*
 * Computes the profile corner's numbers from the save records and passes character changes on to
 * its own listeners. The badge compares the stored CharacterCount with the characters owned now,
 * and opening the selection brings the two level again.
 */
#include "game/lobby/contexts/profile_context.h"

#include "game/content/sound_manager.h"
#include "game/lobby/ui_navigation.h"
#include "game/lobby/ui_view.h"
#include "game/save/player_manager.h"

using namespace Gravewick::Save;

namespace Gravewick::Contexts::Lobby {

ProfileContext::ProfileContext() {
    PlayerManager& player = PlayerManager::Instance();
    // A stored count of 3 with 4 characters owned lights the badge; 4 and 4 leaves it off.
    Alarm = player.ValuesSave().CharacterCount < OwnedCharacters();
    Star = TotalStars();
    // Ends with this context, so an unloaded lobby hears nothing.
    characterChanged_ = player.On_CharacterChanged.Connect(
        [this](int character) { OnProfileChange.Emit(character); });
}

// Two records with missions {true, true, false} and {true, false, false} give 3; records without a
// mission list add nothing.
int ProfileContext::TotalStars() {
    int stars = 0;
    const auto save = PlayerManager::Instance().StageSaveData();
    if (save.StageClears)
        for (const auto& clear : *save.StageClears)
            if (clear.Mission)
                for (bool achieved : *clear.Mission)
                    stars += achieved ? 1 : 0;
    return stars;
}

int ProfileContext::OwnedCharacters() {
    const auto save = PlayerManager::Instance().CharacterSave();
    return save.Characters ? static_cast<int>(save.Characters->size()) : 0;
}

void ProfileContext::OnOpenCharacterSelection() {
    SoundManager::PlayEffect("Ui_Click");
    PlayerManager& player = PlayerManager::Instance();
    // The whole record is read, changed in one field and written back, which keeps its other
    // values.
    auto values = player.ValuesSave();
    values.CharacterCount = OwnedCharacters();
    player.SetValuesSave(values);
    Alarm = false;
    if (UIView* view = UINavigation::Instance().Push("CharacterSelection"))
        view->Show();
}

void ProfileContext::OnOpenAttendance() {
    UINavigation::Instance().Open("Attendance");
}

}  // namespace Gravewick::Contexts::Lobby
