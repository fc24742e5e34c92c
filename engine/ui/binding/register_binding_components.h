#pragma once

namespace engine {

class ComponentRegistry;

/// Registers "BindingHolder", "List" and "LocaleText".
void RegisterBindingComponents(ComponentRegistry& registry);

}  // namespace engine
