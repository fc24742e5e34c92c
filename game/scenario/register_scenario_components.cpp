/*
 * Ties the ScenarioManager class to the string "ScenarioManager" in the registry the caller passes
 * in.
 */
#include "game/scenario/register_scenario_components.h"

#include "engine/core/component_registry.h"
#include "game/scenario/scenario_manager.h"

namespace Gravewick {

void RegisterScenarioComponents(engine::ComponentRegistry& registry) {
    registry.Register<ScenarioManager>("ScenarioManager");
}

}  // namespace Gravewick
