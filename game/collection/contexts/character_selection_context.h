#pragma once

#include <memory>

#include "engine/ui/binding/command.h"
#include "engine/ui/binding/context.h"
#include "engine/ui/binding/property.h"
#include "game/scenario/contexts/scenario_context.h"

namespace Gravewick::Contexts::Lobby {

/// The character selection panel's state; it owns the story list of the characters.
class CharacterSelectionContext : public engine::Context {
public:
    CharacterSelectionContext();

    engine::Property<std::shared_ptr<ScenarioContext>> Scenario{this, "Scenario"};

    /// Opens "Scenario" with the stories of the player's character.
    void OnOpenScenario();

private:
    engine::Command OnOpenScenario_{this, "OnOpenScenario", [this] { OnOpenScenario(); }};
};

}  // namespace Gravewick::Contexts::Lobby
