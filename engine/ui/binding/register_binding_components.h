#pragma once

namespace engine {

class ComponentRegistry;

/// Registers "BindingHolder", "List", "LocaleGetter" and "ActiveSwitch".
void RegisterBindingComponents(ComponentRegistry& registry);

}  // namespace engine
