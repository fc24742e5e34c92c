#pragma once

namespace engine {

class ComponentRegistry;

/// Registers "BindingHolder", "List" and "LocaleGetter".
void RegisterBindingComponents(ComponentRegistry& registry);

}  // namespace engine
