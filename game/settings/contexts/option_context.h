#pragma once

#include <memory>

#include "engine/ui/binding/command.h"
#include "engine/ui/binding/context.h"
#include "engine/ui/binding/property.h"
#include "game/settings/contexts/credit_context.h"
#include "game/settings/contexts/language_change_context.h"

namespace Gravewick::Contexts::Lobby {

/// The options panel: the music and effect switches, and the way to the language and
/// credits panels.
class OptionContext : public engine::Context {
public:
    /// Reads both switches from the option record and applies them to the sound manager.
    OptionContext();

    /// Background music on.
    engine::Property<bool> Sound{this, "Sound", false};
    /// Sound effects on.
    engine::Property<bool> EffectSound{this, "EffectSound", false};
    engine::Property<std::shared_ptr<LanguageChangeContext>> LanguageChange{this, "LanguageChange"};
    engine::Property<std::shared_ptr<CreditContext>> Credit{this, "Credit"};

    /// Switches the music, clicks, and stores the switch.
    void OnSoundToggle();
    /// Clicks, then switches the effects, so the click is cut off when they go off; stores it.
    void OnEffectSoundToggle();
    /// Each plays "Ui_Click" and opens its panel.
    void OnCredit();
    void OnLanagueChange();
    /// Plays "Ui_Click" and closes the top panel.
    void OnCloseOption();

    /// Ends the language panel's subscription to the player manager.
    void Detach();

private:
    engine::Command OnSoundToggle_{this, "OnSoundToggle", [this] { OnSoundToggle(); }};
    engine::Command OnEffectSoundToggle_{this, "OnEffectSoundToggle",
                                         [this] { OnEffectSoundToggle(); }};
    engine::Command OnCredit_{this, "OnCredit", [this] { OnCredit(); }};
    engine::Command OnLanagueChange_{this, "OnLanagueChange", [this] { OnLanagueChange(); }};
    engine::Command OnCloseOption_{this, "OnCloseOption", [this] { OnCloseOption(); }};
};

}  // namespace Gravewick::Contexts::Lobby
