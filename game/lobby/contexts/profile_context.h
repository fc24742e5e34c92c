#pragma once

#include "engine/core/asset_ref.h"
#include "engine/ui/binding/command.h"
#include "engine/ui/binding/context.h"
#include "engine/ui/binding/property.h"
#include "engine/ui/binding/signal.h"

namespace Gravewick::Contexts::Lobby {

/// The profile corner: the portrait frame shown, total stars and the new-character badge.
class ProfileContext : public engine::Context {
public:
    ProfileContext();

    /// Missions achieved over every stage clear record.
    static int TotalStars();
    /// Characters the player owns.
    static int OwnedCharacters();

    engine::Property<engine::AssetRef> Profile{this, "Profile"};
    engine::Property<int> Star{this, "Star", 0};
    engine::Property<bool> Alarm{this, "Alarm", false};

    /// Raised with the new character whenever the player's character changes.
    engine::Signal<int> OnProfileChange;

    /// Stores the owned characters as CharacterCount, clears the badge and opens
    /// "CharacterSelection".
    void OnOpenCharacterSelection();
    /// Opens "Attendance".
    void OnOpenAttendance();
    /// Ends the subscription to the player manager.
    void Detach() { characterChanged_.Disconnect(); }

private:
    engine::Connection characterChanged_;
    engine::Command OnOpenCharacterSelection_{this, "OnOpenCharacterSelection",
                                              [this] { OnOpenCharacterSelection(); }};
    engine::Command OnOpenAttendance_{this, "OnOpenAttendance", [this] { OnOpenAttendance(); }};
};

}  // namespace Gravewick::Contexts::Lobby
