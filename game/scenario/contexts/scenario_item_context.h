#pragma once

#include <string>

#include "engine/core/asset_ref.h"
#include "engine/ui/binding/command.h"
#include "engine/ui/binding/context.h"
#include "engine/ui/binding/property.h"
#include "game/content/scenario_data.h"

namespace Gravewick::Contexts::Lobby {

/// One story of a character's list: open (tapping plays it) or locked (tapping asks to open
/// it with stars).
class ScenarioItemContext : public engine::Context {
public:
    explicit ScenarioItemContext(const Gravewick::ScenarioData& scenarioData);

    /// The story's table row (not bound).
    Gravewick::ScenarioData scenarioData;

    /// Locale key of the title.
    engine::Property<std::string> Name{this, "Name"};
    engine::Property<bool> Open{this, "Open", false};
    engine::Property<engine::AssetRef> Lock{this, "Lock"};
    engine::Property<engine::AssetRef> Unlock{this, "Unlock"};
    /// Stars the story asks for, shown on a locked item.
    engine::Property<int> Price{this, "Price", 0};

    /// Plays "Ui_Click" and plays the story over the lobby.
    void OnScenario();

private:
    engine::Command OnScenario_{this, "OnScenario", [this] { OnScenario(); }};
};

}  // namespace Gravewick::Contexts::Lobby
