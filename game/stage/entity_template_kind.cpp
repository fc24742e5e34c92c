/*
 * Scans a template's component list for the first type name that needs its own kind of map entry.
 */
#include "game/stage/entity_template_kind.h"

#include <nlohmann/json.hpp>

namespace Gravewick {

MapEntityKind EntityTemplateKind(const nlohmann::json& document) {
    auto components = document.find("components");
    // A document without a component array counts as Plain instead of failing.
    if (!document.is_object() || components == document.end() || !components->is_array())
        return MapEntityKind::Plain;
    for (const nlohmann::json& c : *components) {
        auto type = c.find("type");
        // Malformed entries are passed over, so a later valid one can still decide the kind.
        if (!c.is_object() || type == c.end() || !type->is_string())
            continue;
        const auto& name = type->get_ref<const std::string&>();
        if (name == "Ground")
            return MapEntityKind::Ground;
        if (name == "Rope")
            return MapEntityKind::Rope;
        if (name == "Gear")
            return MapEntityKind::Gear;
    }
    return MapEntityKind::Plain;
}

}  // namespace Gravewick
