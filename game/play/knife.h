#pragma once

#include "engine/core/vec2.h"
#include "game/play/projectile.h"

namespace Gravewick {

/// A thrown knife (tag "Knife"). While it flies free it points along its flight; when it
/// meets a surface within 60° of head-on faster than 1 m/s it sticks: it gives up its own
/// body and becomes part of what it hit, keeping its collider, so it still kills and cuts.
class Knife : public Projectile {
public:
    ENGINE_COMPONENT(Knife)

    static constexpr float kAlignSpeed = 1.5f;  ///< m/s; slower knives keep their angle
    static constexpr float kStickSpeed = 1;     ///< m/s; a stick needs more than this
    static constexpr float kStickAngle = 60;    ///< degrees from head-on
    static constexpr float kStickDepth = 0.2f;  ///< how far the blade goes in (m)

    bool isHave = false;    ///< stuck; never reset
    bool isGround = false;  ///< touching something
    int count = 0;          ///< contacts touching the knife

    void FixedUpdate() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnCollisionExit2D(const engine::Collision2D& collision) override;

private:
    engine::Vec2 blade_{1, 0};  ///< world x axis at the start of the current step
};

}  // namespace Gravewick
