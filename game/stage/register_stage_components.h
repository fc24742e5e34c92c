#pragma once

namespace engine {
class ComponentRegistry;
}

namespace Gravewick {

/// Makes the stage's component types nameable from templates.
void RegisterStageComponents(engine::ComponentRegistry& registry);

}  // namespace Gravewick
