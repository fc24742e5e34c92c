#pragma once

namespace engine {
class ComponentRegistry;
}

/// Makes the stage's component types nameable from templates.
void RegisterStageComponents(engine::ComponentRegistry& registry);
