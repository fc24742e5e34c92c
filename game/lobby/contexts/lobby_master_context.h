#pragma once

#include <memory>
#include <string>

#include "engine/ui/binding/context.h"
#include "engine/ui/binding/property.h"
#include "engine/ui/binding/signal.h"
#include "game/collection/contexts/character_selection_context.h"
#include "game/lobby/contexts/profile_context.h"
#include "game/lobby/contexts/stage_information_context.h"
#include "game/lobby/contexts/top_interface_context.h"
#include "game/lobby/contexts/world_context.h"
#include "game/play/contexts/day_date.h"
#include "game/rewards/contexts/attendance_context.h"
#include "game/rewards/contexts/mail_context.h"
#include "game/settings/contexts/option_context.h"
#include "game/settings/store_page.h"

namespace Gravewick::Contexts::Lobby {

/// The lobby's root context, bound under "LobbyMaster". Made anew with every lobby scene,
/// from the player's saved state at that moment.
class LobbyMasterContext : public engine::Context {
public:
    static constexpr const char* kMarketLink = Gravewick::kStorePageLink;

    /// Builds the tree; on the first lobby of the run opens "Attendance"; after the stages
    /// with ID 4 and 9 asks for a review; picks the time-of-day look.
    LobbyMasterContext();

    engine::Property<int> Character{this, "Character", 0};
    engine::Property<std::string> LanguageCode{this, "LanguageCode"};
    engine::Property<Game::DayDate> DayDate{this, "DayDate", Game::DayDate::Morning};
    engine::Property<std::shared_ptr<TopInterfaceContext>> TopInterface{this, "TopInterface"};
    engine::Property<std::shared_ptr<ProfileContext>> Profile{this, "Profile"};
    engine::Property<std::shared_ptr<StageInformationContext>> StageInformation{this,
                                                                                "StageInformation"};
    engine::Property<std::shared_ptr<WorldContext>> World{this, "World"};
    engine::Property<std::shared_ptr<MailContext>> Mail{this, "Mail"};
    engine::Property<std::shared_ptr<OptionContext>> Option{this, "Option"};
    engine::Property<std::shared_ptr<AttendanceContext>> Attendance{this, "Attendance"};
    engine::Property<std::shared_ptr<CharacterSelectionContext>> CharacterSelection{
        this, "CharacterSelection"};

    /// Opens the game's store page through the platform (traced as "link_opened").
    static void TestMarket();
    /// The look for the device's local time now.
    static Game::DayDate TestDay();

    /// Ends the subscriptions to the player manager; the lobby view calls it when it goes,
    /// so nothing acts on an unloaded lobby even while someone still holds this context.
    void Detach();

private:
    void RequestReview();

    engine::Connection characterChanged_;
    engine::Connection languageChanged_;
};

}  // namespace Gravewick::Contexts::Lobby
