#pragma once

#include <nlohmann/json_fwd.hpp>

#include "game/stage/map_reader.h"

namespace Gravewick {

/// What a map entry built from this template must carry, judged by the entity component on
/// the template's root: "Ground" → Ground, "Rope" → Rope, "Gear" → Gear, anything else
/// Plain. Judged from the document, so it works before the classes are registered.
MapEntityKind EntityTemplateKind(const nlohmann::json& templateDocument);

}  // namespace Gravewick
