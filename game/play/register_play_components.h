#pragma once

namespace engine {
class ComponentRegistry;
}

namespace Gravewick {

/// Makes the stage play's component types nameable from scenes.
void RegisterPlayComponents(engine::ComponentRegistry& registry);

}  // namespace Gravewick
