#pragma once

#include <string>

#include "engine/ui/binding/collection.h"
#include "engine/ui/binding/command.h"
#include "engine/ui/binding/context.h"
#include "engine/ui/binding/property.h"
#include "game/lobby/contexts/mission_context.h"

namespace Gravewick::Contexts::Lobby {

/// The stage information panel: the stage's numbers, stars, clear flag and mission lines.
class StageInformationContext : public engine::Context {
public:
    /// The stage shown (not bound).
    int Stage = 0;

    engine::Property<int> MainStage{this, "MainStage", 0};
    engine::Property<int> SubStage{this, "SubStage", 0};
    engine::Property<std::string> Label{this, "Label"};  ///< "MainStage-SubStage"
    engine::Property<int> Star{this, "Star", 0};
    engine::Property<bool> Clear{this, "Clear", false};
    engine::Collection<MissionContext> Missions{this, "Missions"};

    /// Fills the panel for `stage`; a stage without a table row leaves it as it was (false).
    bool SetStage(int stage);
    /// Without fish: "popup.fishLack" and nothing spent. Otherwise one fish is spent, the
    /// stage becomes the player's current stage as a first entry and the scene "Game" loads.
    void OnPlayGame();
    /// Plays "Ui_Click" and closes the top panel.
    void OnCloseStageInfomation();

private:
    engine::Command OnPlayGame_{this, "OnPlayGame", [this] { OnPlayGame(); }};
    engine::Command OnClose_{this, "OnCloseStageInfomation", [this] { OnCloseStageInfomation(); }};
};

}  // namespace Gravewick::Contexts::Lobby
