#pragma once

namespace engine {
class ComponentRegistry;
}

namespace Gravewick {

/// Makes the story scenario's component types nameable from scenes.
void RegisterScenarioComponents(engine::ComponentRegistry& registry);

}  // namespace Gravewick
