#pragma once

#include <vector>

#include "game/stage/entity.h"

namespace engine {
class Collider2D;
}

namespace Gravewick {

/// A gas tank. Hit hard enough (relative speed × the other body's mass of at least 5), it
/// flings every body in a 6 × 6 square around it (turned with it) away with an impulse of 20
/// per collider, kills the zombies and survivors in it, bursts into "LPG_Explosion" with the
/// sound "Explosion" and is gone. A survivor in the blast fails the stage after 1 s.
class LPG : public Gravewick::Object {
public:
    ENGINE_COMPONENT(LPG)

    static constexpr float kBlastSize = 6;  ///< side of the blast square (m)
    static constexpr float kImpactThreshold = 5;
    static constexpr float kImpulse = 20;  ///< N·s per collider in the square

    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

private:
    void Explode();

    bool exploded_ = false;
    std::vector<engine::Collider2D*> found_;
};

}  // namespace Gravewick
