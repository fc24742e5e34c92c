#pragma once

#include "engine/ui/binding/command.h"
#include "engine/ui/binding/context.h"

namespace Gravewick::Contexts::Game {

/// The fail panel.
class FailContext : public engine::Context {
public:
    /// Retries the stage for one fish: time runs again; without fish the "popup.fishLack"
    /// popup shows and the panel stays; otherwise one fish is spent and the scene "Game"
    /// loads anew (the first-entry flag keeps its value).
    void OnReady();

private:
    engine::Command OnReady_{this, "OnReady", [this] { OnReady(); }};
};

}  // namespace Gravewick::Contexts::Game
