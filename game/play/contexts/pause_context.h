#pragma once

#include "engine/ui/binding/command.h"
#include "engine/ui/binding/context.h"
#include "engine/ui/binding/property.h"

namespace Gravewick::Contexts::Game {

/// The pause panel.
class PauseContext : public engine::Context {
public:
    /// Bound but never changed by the game.
    engine::Property<bool> IsPause{this, "IsPause", false};

    /// Replays the stage for one fish: without fish the "popup.fishLack" popup shows and the
    /// game stays paused; otherwise time runs again, one fish is spent, the replay is marked
    /// as no first entry (no entry story) and the scene "Game" loads anew.
    void OnGameReplay();

private:
    engine::Command OnGameReplay_{this, "OnGameReplay", [this] { OnGameReplay(); }};
};

}  // namespace Gravewick::Contexts::Game
