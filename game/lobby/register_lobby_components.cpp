/*
 * Ties type names to the C++ component classes of the lobby and of the collection, reward,
 * scenario and settings panels, so that content can ask for them by name.
 */
#include "game/lobby/register_lobby_components.h"

#include "engine/core/component_registry.h"
#include "game/collection/character_profile_view.h"
#include "game/collection/character_selection_view.h"
#include "game/collection/costume_view.h"
#include "game/lobby/lobby_master_view.h"
#include "game/lobby/popup_window.h"
#include "game/lobby/portrait.h"
#include "game/lobby/stage_information_view.h"
#include "game/lobby/top_interface_view.h"
#include "game/lobby/ui_view.h"
#include "game/lobby/world_ui.h"
#include "game/rewards/attendance_view.h"
#include "game/rewards/mail_view.h"
#include "game/scenario/scenario_view.h"
#include "game/settings/test.h"
#include "game/settings/test_window_gesture.h"

namespace Gravewick {

// The strings are the names content uses, so a class can be renamed freely while its string stays,
// but changing a string means changing the templates and scenes that use it.
void RegisterLobbyComponents(engine::ComponentRegistry& registry) {
    registry.Register<UIView>("UIView");
    // The popup manager compares a template root's "type" with this same string before accepting
    // it, so the two must stay equal.
    registry.Register<PopupWindow>("PopupWindow");
    registry.Register<LobbyMasterView>("LobbyMasterView");
    registry.Register<StageInformationView>("StageInformationView");
    registry.Register<TopInterfaceView>("TopInterfaceView");
    registry.Register<Portrait>("Portrait");
    registry.Register<WorldUI>("WorldUI");
    registry.Register<MailView>("MailView");
    registry.Register<CharacterSelectionView>("CharacterSelectionView");
    registry.Register<CostumeView>("CostumeView");
    registry.Register<CharacterProfileView>("CharacterProfileView");
    registry.Register<AttendanceView>("AttendanceView");
    registry.Register<ScenarioView>("ScenarioView");
    registry.Register<Test>("Test");
    registry.Register<TestWindowGesture>("TestWindowGesture");
}

}  // namespace Gravewick
