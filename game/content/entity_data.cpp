#include "game/content/entity_data.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

namespace Gravewick {

EntityComponentRef EntityComponentRef::FromTemplate(const engine::AssetRef& ref,
                                                    std::string_view text) {
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
        throw std::invalid_argument("template " + ref.ToString() + " is not a JSON object");
    if (auto components = doc.find("components"); components != doc.end() && components->is_array())
        for (const auto& c : *components)
            if (auto key = c.find("key"); c.is_object() && key != c.end() && key->is_string())
                return {ref, key->get<std::string>()};
    throw std::invalid_argument("template " + ref.ToString() +
                                " has no component with a \"key\" on its root");
}

const EntityData* EntityDataContainer::FindByEntityKey(std::string_view name) const {
    return FindFirst([name](const EntityData& e) { return e.entity.key == name; });
}

}  // namespace Gravewick
