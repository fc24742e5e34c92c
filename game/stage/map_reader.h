#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "game/stage/map_data.h"

namespace Gravewick {

/// A stage map that cannot be played. The message names the map and the entry at fault.
class MapError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// What an entity template is built as, which decides the open settings its entry must carry.
enum class MapEntityKind { Plain, Ground, Rope, Gear };

/// The kind of the template an entity "Name" names, or nothing when no template has that name.
using MapEntityKindLookup = std::function<std::optional<MapEntityKind>(std::string_view name)>;

/// "Entities[3] (ID 7, \"Crate\")": a map entry as messages name it.
std::string DescribeMapEntry(std::string_view list, std::size_t index, int id,
                             const std::optional<std::string>& name);

/// Parses a stage map text. Throws MapError naming `mapName` when the text is not JSON or a
/// declared field has the wrong type.
MapData ParseMapData(std::string_view text, std::string_view mapName);

/// Checks the rules every playable map keeps, before anything is built: "Projectile",
/// "Entities" and "PhysicsEffectors" present; each entry carrying the settings its kind reads,
/// with the right JSON types; every effector "ID", rope "Target" and rope effector
/// "ConnectedID" naming an entity; every entity "Name" naming a template. Effectors with any
/// other name are skipped by the builder and so are not checked. Throws MapError.
void CheckMapData(const MapData& map, std::string_view mapName, const MapEntityKindLookup& kindOf);

/// ParseMapData then CheckMapData.
MapData ReadPlayableMap(std::string_view text, std::string_view mapName,
                        const MapEntityKindLookup& kindOf);

}  // namespace Gravewick
