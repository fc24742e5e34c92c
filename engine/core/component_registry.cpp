/*
 * Creates components by their content name and lists the registered names, which the map keeps
 * sorted; an unknown name yields nullptr.
 */
#include "engine/core/component_registry.h"

namespace engine {

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) const {
    auto it = factories_.find(name);
    return it == factories_.end() ? nullptr : it->second();
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> out;
    for (auto& [name, f] : factories_)
        out.push_back(name);
    return out;
}

}  // namespace engine
