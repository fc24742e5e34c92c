/*
 * Fills two registries with the stage's types: the component registry passed in and the default
 * effector registry. The three effector classes go into both, under different names:
 * PathMovementEffectcor is known to the first by its class name and to the second as
 * "PathMovement".
 */
#include "game/stage/register_stage_components.h"

#include "engine/core/component_registry.h"
#include "game/play/balloon.h"
#include "game/play/balloon_ball.h"
#include "game/play/knife.h"
#include "game/play/projectile.h"
#include "game/stage/effect.h"
#include "game/stage/effector_registry.h"
#include "game/stage/entity.h"
#include "game/stage/gear.h"
#include "game/stage/ground.h"
#include "game/stage/keen.h"
#include "game/stage/lpg.h"
#include "game/stage/path_movement_effectcor.h"
#include "game/stage/rope.h"
#include "game/stage/rope_effector.h"
#include "game/stage/rope_line.h"
#include "game/stage/rotation_effector.h"
#include "game/stage/spin.h"
#include "game/stage/stage_generator.h"
#include "game/stage/survivor.h"
#include "game/stage/zombie.h"

namespace Gravewick {

void RegisterStageComponents(engine::ComponentRegistry& registry) {
    registry.Register<Entity>("Entity");
    registry.Register<Object>("Object");
    registry.Register<Decoration>("Decoration");
    registry.Register<Spin>("Spin");
    registry.Register<Effect>("Effect");
    registry.Register<Ground>("Ground");
    registry.Register<Zombie>("Zombie");
    registry.Register<Survivor>("Survivor");
    registry.Register<StageGenerator>("StageGenerator");
    registry.Register<Rope>("Rope");
    registry.Register<RopeLine>("RopeLine");
    registry.Register<Gear>("Gear");
    registry.Register<LPG>("LPG");
    registry.Register<Keen>("Keen");
    registry.Register<Projectile>("Projectile");
    registry.Register<Knife>("Knife");
    registry.Register<BalloonBall>("BalloonBall");
    registry.Register<Balloon>("Balloon");
    registry.Register<RopeEffector>("RopeEffector");
    registry.Register<PathMovementEffectcor>("PathMovementEffectcor");
    registry.Register<RotationEffector>("RotationEffector");

    // These names have to match the effector names in stage maps. StageGenerator skips an entry
    // whose name the registry does not have, without an error, so an effector left out here would
    // simply be absent from the built stage. It uses this default registry when it has not been
    // given one of its own.
    EffectorRegistry& effectors = EffectorRegistry::Default();
    effectors.Register<PathMovementEffectcor>("PathMovement");
    effectors.Register<RotationEffector>("Rotation");
    effectors.Register<RopeEffector>("Rope");
}

}  // namespace Gravewick
