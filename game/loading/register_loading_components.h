#pragma once

#include "engine/core/component_registry.h"

namespace Gravewick::Loading {

/// The loading and splash screens' components.
void RegisterLoadingComponents(engine::ComponentRegistry& registry);

}  // namespace Gravewick::Loading
