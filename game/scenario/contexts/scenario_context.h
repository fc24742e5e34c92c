#pragma once

#include <memory>
#include <optional>

#include "engine/ui/binding/collection.h"
#include "engine/ui/binding/command.h"
#include "engine/ui/binding/context.h"
#include "engine/ui/binding/property.h"
#include "engine/ui/binding/signal.h"
#include "game/content/game_data_enums.h"
#include "game/scenario/contexts/scenario_item_context.h"

namespace Gravewick::Contexts::Lobby {

/// A character's list of stories. Stories open with the player's total stars, which are a
/// threshold: opening one spends nothing.
class ScenarioContext : public engine::Context {
public:
    ScenarioContext();

    /// Whose list is shown; unset at first, so the first character set always builds it.
    engine::Property<std::optional<Gravewick::CharacterType>> CharacterType{this, "CharacterType"};
    engine::Collection<ScenarioItemContext> ScenarioItems{this, "ScenarioItems"};
    /// The player's total stars, which the prices are held against.
    engine::Property<int> Stars{this, "Stars", 0};

    /// The item whose question is open (not bound).
    std::shared_ptr<ScenarioItemContext> scenarioItem;

    /// Rebuilds the list: the character stories of the new character, in table order.
    void CharacterTypeProperty_ValueChanged();
    /// A locked item's command: plays "Ui_Click" and asks whether to open it for its price.
    void Test(const std::shared_ptr<ScenarioItemContext>& item);
    /// The question's confirm action: opens the asked item when the player has the stars,
    /// else says "popup.starLack".
    void Buy();
    /// Plays "Ui_Click" and closes the top panel.
    void OnClose();

private:
    engine::Connection characterChanged_;
    engine::Command Test_{this, "Test", [this](const engine::BoundValue& arg) {
                              if (auto item = engine::AsContext<ScenarioItemContext>(arg))
                                  Test(item);
                          }};
    engine::Command OnClose_{this, "OnClose", [this] { OnClose(); }};
};

}  // namespace Gravewick::Contexts::Lobby
