#include "game/stage/rope_line.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider2d.h"
#include "game/stage/effect_manager.h"

namespace Gravewick {

void RopeLine::OnTriggerEnter2D(engine::Collider2D& other) {
    engine::GameObject* rope = gameObject().parent();
    // Two segments crossed in one step: the first cut already took the rope.
    if (!gameObject().alive() || !other.gameObject().alive() || !rope || !rope->alive())
        return;
    if (!other.gameObject().CompareTag("Knife"))
        return;
    EffectManager::ShowEffect("Balloon_Explosion", transform().position());
    engine::Destroy(other.gameObject());
    engine::Destroy(*rope);
}

}  // namespace Gravewick
