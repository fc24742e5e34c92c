#pragma once

#include <string>

#include "engine/core/asset_ref.h"
#include "engine/ui/binding/command.h"
#include "engine/ui/binding/context.h"
#include "engine/ui/binding/property.h"
#include "engine/ui/binding/signal.h"
#include "game/play/projectile.h"

namespace Gravewick {
struct CharacterSkinData;
}  // namespace Gravewick

namespace Gravewick::Contexts::Game {

using Gravewick::ProjectileTypes;

/// The play screen: stage numbers, what is left to throw and to kill, the clock and the
/// projectile choice.
class GameMainContext : public engine::Context {
public:
    /// `skin`: the worn costume's row, for the button icons; null leaves them empty.
    explicit GameMainContext(const CharacterSkinData* skin = nullptr);

    engine::Property<int> MainStage{this, "MainStage", 0};
    engine::Property<int> SubStage{this, "SubStage", 0};
    /// Knives left.
    engine::Property<int> Knife{this, "Knife", 0};
    /// Balloons left.
    engine::Property<int> Balloon{this, "Balloon", 0};
    /// Zombies still alive; kept by the game controller.
    engine::Property<int> Zombie{this, "Zombie", 0};
    /// Seconds left.
    engine::Property<float> GameTime{this, "GameTime", 0.f};
    engine::Property<engine::AssetRef> KnifeIcon{this, "KnifeIcon"};
    engine::Property<engine::AssetRef> BalloonIcon{this, "BalloonIcon"};
    /// `Balloon` until the controller selects one.
    engine::Property<ProjectileTypes> ProjectileType{this, "ProjectileType",
                                                     ProjectileTypes::Balloon};
    /// The stage's label in the player's language ("Stage 1-2").
    engine::Property<std::string> StageText{this, "StageText"};
    /// The clock as the screen shows it, whole seconds rounded up ("0:45"); follows GameTime.
    engine::Property<std::string> TimeText{this, "TimeText", "0:00"};

    /// Raised by OnKnife and OnBalloon with the chosen kind, every time (also when it was
    /// chosen already): the game controller passes it on to the thrower.
    engine::Signal<ProjectileTypes> OnProjectileTypeChange;

    /// ProjectileType = Knife; tells the thrower.
    void OnKnife();
    /// ProjectileType = Balloon; tells the thrower.
    void OnBalloon();
    /// The play screen's own pause button does nothing here (the root context pauses).
    void OnPause() {}

private:
    void Choose(ProjectileTypes type);

    engine::Connection timeWatch_;
    engine::Command OnKnife_{this, "OnKnife", [this] { OnKnife(); }};
    engine::Command OnBalloon_{this, "OnBalloon", [this] { OnBalloon(); }};
    engine::Command OnPause_{this, "OnPause", [this] { OnPause(); }};
};

}  // namespace Gravewick::Contexts::Game
