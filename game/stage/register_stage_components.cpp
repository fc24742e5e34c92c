#include "game/stage/register_stage_components.h"

#include "engine/core/component_registry.h"
#include "game/stage/effect.h"
#include "game/stage/entity.h"
#include "game/stage/ground.h"
#include "game/stage/spin.h"
#include "game/stage/stage_generator.h"
#include "game/stage/survivor.h"
#include "game/stage/zombie.h"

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
}
