#pragma once

#include "engine/core/ref.h"
#include "engine/ui/binding/signal.h"
#include "game/stage/entity.h"

namespace engine {
class Animator;
}

namespace Gravewick {

/// An entity the player must kill. It dies once, on touching anything tagged "Knife" or when
/// play kills it; dying tints it, plays its death sound, sets its animator's "Death" trigger
/// and raises On_Death. A dead zombie stays as a body and keeps its tag.
/// Template fields: "key", "SoundType" (0 plays "Death_Zombie_0", anything else
/// "Death_Zombie_1").
class Zombie : public Entity {
public:
    ENGINE_COMPONENT(Zombie)

    static constexpr const char* kDeathTrigger = "Death";

    bool IsDeath = false;
    int SoundType = 0;
    /// The first animator on the object or below it when it was created; may be absent.
    engine::Ref<engine::Animator> animator;
    /// Raised once, with this zombie, when it dies; its own handler runs first.
    engine::Signal<Zombie&> On_Death;

    EntityType Type() const override { return EntityType::Zombie; }

    /// Kills the zombie; does nothing for a dead one.
    void Death();

    void Deserialize(engine::FieldReader& fields) override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

protected:
    void OnCreate() override;

private:
    void OnOwnDeath();

    engine::Connection ownDeath_;
};

}  // namespace Gravewick
