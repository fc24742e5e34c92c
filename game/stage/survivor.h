#pragma once

#include "engine/ui/binding/signal.h"
#include "game/stage/entity.h"

namespace Gravewick {

/// An entity that must stay alive. It dies once, on touching a body tagged "Knife" or
/// "Zombie" (a dead zombie too) or when play kills it: its animator's "Death" trigger is set
/// and On_Death raised. Falling below the play area's bottom edge kills it and asks the game
/// controller to fail the stage 0.6 s later. Template fields: "key".
class Survivor : public Entity {
public:
    ENGINE_COMPONENT(Survivor)

    static constexpr const char* kDeathTrigger = "Death";
    static constexpr double kFallFailDelay = 0.6;  ///< seconds of game time

    bool IsDeath = false;
    /// Raised once, with this survivor, when it dies; the shared handler runs first.
    engine::Signal<Survivor&> On_Death;

    EntityType Type() const override { return EntityType::Survivor; }

    /// Kills the survivor; does nothing for a dead one.
    void Death();

    void Update() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

protected:
    void OnCreate() override;

private:
    engine::Connection deathSound_;
};

}  // namespace Gravewick
