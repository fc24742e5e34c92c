#include "game/stage/register_stage_components.h"

#include "engine/core/component_registry.h"
#include "game/stage/effect.h"
#include "game/stage/entity.h"
#include "game/stage/spin.h"

void RegisterStageComponents(engine::ComponentRegistry& registry) {
    registry.Register<Entity>("Entity");
    registry.Register<Object>("Object");
    registry.Register<Decoration>("Decoration");
    registry.Register<Spin>("Spin");
    registry.Register<Effect>("Effect");
}
