#pragma once

#include "engine/core/component_registry.h"

/// The loading and splash screens' components.
void RegisterLoadingComponents(engine::ComponentRegistry& registry);
