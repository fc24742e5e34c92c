/*
 * Takes the key out of an object template's JSON text, and finds the entity row that holds a given
 * key. The search compares entity.key, not the row's own EntityKey field.
 */
#include "game/content/entity_data.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/util/json_error.h"
#include "engine/util/json_record.h"

namespace Gravewick {

EntityComponentRef EntityComponentRef::FromTemplate(const engine::AssetRef& ref,
                                                    std::string_view text) {
    nlohmann::json doc;
    try {
        doc = engine::json_detail::ParseText(text);
    } catch (const engine::JsonMappingError& e) {
        // Rethrown so that every rejected template gives the same exception type and a message
        // naming it.
        throw std::invalid_argument("template " + ref.ToString() + ": " + e.detail());
    }
    if (!doc.is_object())
        throw std::invalid_argument("template " + ref.ToString() + " is not a JSON object");
    // Components without a text key are skipped: [{"key": 5}, {"key": "Box"}] gives "Box". A
    // missing or non-array list reaches the final throw.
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
