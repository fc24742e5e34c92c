/*
 * Builds the lobby's tree of contexts from the player's state and keeps the root's own character
 * and language in step with it. The constructor copies the current values, subscribes to their
 * changes, creates the child contexts and only then opens the attendance panel or a review popup.
 * Detach() ends the subscriptions when the lobby goes.
 */
#include "game/lobby/contexts/lobby_master_context.h"

#include "engine/core/log.h"

#include "engine/core/trace.h"
#include "game/content/model_manager.h"
#include "game/lobby/popup_context.h"
#include "game/lobby/popup_manager.h"
#include "game/lobby/ui_navigation.h"
#include "game/lobby/ui_view.h"
#include "game/play/contexts/local_hours.h"
#include "game/save/player_manager.h"

using namespace Gravewick::Contexts::Game;
using namespace Gravewick::Save;

namespace Gravewick::Contexts::Lobby {

namespace {

// An unloaded table counts as 0 rows, which gives a world map without islands.
int StageRows() {
    const auto& stages = ModelManager::Instance().StageDataContainer();
    return stages ? static_cast<int>(stages->ListItem.size()) : 0;
}

// Only the confirm button gets an action here, the static TestMarket(), so the popup holds no
// pointer to this context.
void AskReview(const char* message, const char* yes, const char* no) {
    PopupManager::ShowPopup(PopupContext::Builder(message)
                                .SetConfirmText(yes)
                                .SetCancelText(no)
                                .SetPopup("TestWindow")
                                .AddConfirm(&LobbyMasterContext::TestMarket)
                                .Build());
}

}  // namespace

LobbyMasterContext::LobbyMasterContext() {
    PlayerManager& player = PlayerManager::Instance();
    StageInformation = std::make_shared<StageInformationContext>();
    CharacterSelection = std::make_shared<CharacterSelectionContext>();

    LanguageCode = player.LanguageCode();
    Character = player.Character();
    // Both handlers capture this, so their connections are kept as members for Detach() to end.
    characterChanged_ = player.On_CharacterChanged.Connect([this](int c) { Character = c; });
    languageChanged_ = player.On_LanguageCodeChanged.Connect(
        [this](const std::string& code) { LanguageCode = code; });

    Profile = std::make_shared<ProfileContext>();
    World = std::make_shared<WorldContext>(player.Stage(), StageRows());
    TopInterface = std::make_shared<TopInterfaceContext>();
    Mail = std::make_shared<MailContext>();
    Attendance = std::make_shared<AttendanceContext>();
    Option = std::make_shared<OptionContext>();

    // The flag is false until the first lobby and true afterwards, so a lobby rebuilt later skips
    // the panel.
    if (!player.FirstLobby) {
        player.FirstLobby = true;
        if (UIView* view = UINavigation::Instance().Push("Attendance"))
            view->Show();
    }
    RequestReview();
    // Computed once per construction; this class does not move it on as the hours pass.
    DayDate = TestDay();
}

void LobbyMasterContext::RequestReview() {
    const Gravewick::StageData* current = PlayerManager::Instance().StageData();
    // Null when no stage was started in this run, so there is nothing to ask about.
    if (!current)
        return;
    // Each request names the other one's buttons.
    if (current->ID == 4)
        AskReview("popup.review_0", "popup.review_1.yes", "popup.review_1.no");
    if (current->ID == 9)
        AskReview("popup.review_1", "popup.review_0.yes", "popup.review_0.no");
}

void LobbyMasterContext::TestMarket() {
    OpenStorePage();
}

Game::DayDate LobbyMasterContext::TestDay() {
    return DayDateAt(LocalHoursNow());
}

void LobbyMasterContext::Detach() {
    characterChanged_.Disconnect();
    languageChanged_.Disconnect();
    // The child properties are public and may hold null, hence the check before each call.
    if (const auto& profile = Profile.Get())
        profile->Detach();
    if (const auto& option = Option.Get())
        option->Detach();
    if (const auto& selection = CharacterSelection.Get())
        selection->Detach();
}

}  // namespace Gravewick::Contexts::Lobby
