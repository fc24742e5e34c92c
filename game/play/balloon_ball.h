#pragma once

#include "engine/core/asset_ref.h"
#include "game/play/projectile.h"

namespace Gravewick {

/// A thrown balloon ball. On its first contact with a movable body (not ground, a knife,
/// spikes or a balloon) it ties a balloon to that body at the contact point and is gone.
/// Template fields: those of Projectile plus "balloon" (the balloon template).
class BalloonBall : public Projectile {
public:
    ENGINE_COMPONENT(BalloonBall)

    engine::AssetRef balloon;
    bool haveBallon = false;  ///< the balloon is tied; never reset

    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void Deserialize(engine::FieldReader& fields) override;
};

}  // namespace Gravewick
