#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/asset_ref.h"
#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/ref.h"
#include "game/content/entity_data.h"
#include "game/stage/map_data.h"
#include "game/stage/map_reader.h"

namespace Gravewick {

class Entity;
class Object;
class Zombie;
class EffectorRegistry;

/// Turns the current stage map into scene objects: every entity cloned from its template of
/// the entity table and placed, every kind given its open settings, every effector attached,
/// the thrower placed and the main camera sized. The map is checked first, so a map that
/// breaks the format's rules builds nothing.
/// Template fields: "entityDataContainer" (asset of the entity table), "character" (path to
/// the thrower object).
class StageGenerator : public engine::Component {
public:
    ENGINE_COMPONENT(StageGenerator)

    /// The map the stage was built from.
    MapData stage;
    std::shared_ptr<const EntityDataContainer> entityDataContainer;
    engine::Ref<engine::GameObject> character;
    /// One entity per map entry, in map order; a destroyed one reads as gone.
    std::vector<engine::Ref<Entity>> entities;

    int MainStage() const { return stage.MainStage; }
    int SubStage() const { return stage.SubStage; }

    /// Builds the player manager's current stage map. Throws MapError, with nothing built,
    /// when the map cannot be played.
    void MapGenerator();
    /// Builds `map` (named `mapName` in messages) the same way. Whatever refuses the map, the
    /// check or a part while building, is a MapError naming the map and the entry.
    void MapGenerator(MapData map, std::string_view mapName);
    /// Parses, checks and builds the map text: any text either builds whole or is refused
    /// with a MapError. Needs only a runtime with the stage's components registered and an
    /// asset source holding the entity table's templates (what a fuzzer or a tool can set up).
    void BuildMapText(std::string_view text, std::string_view mapName);
    /// Destroys what the last build made (at the frame's end, as every destruction).
    void DestroyBuilt();

    // The passes, in the order MapGenerator runs them.
    void EntityGenerator();
    void GroundGenerator();
    std::vector<engine::Ref<Gravewick::Object>> ObjectGenerator();
    void SurvivorGenerator();
    std::vector<engine::Ref<Zombie>> ZombieGenerator();
    void PhysiscEffectorGenerator();

    /// The entity kind of each template name of the table, for CheckMapData.
    MapEntityKindLookup KindLookup() const;
    /// Where effector kinds are found; EffectorRegistry::Default() unless set.
    void SetEffectorRegistry(const EffectorRegistry* registry) { effectors_ = registry; }

    void Deserialize(engine::FieldReader& fields) override;

private:
    // Hands each entity of `kind` the settings of its map entry; returns the entities.
    std::vector<Entity*> KindPass(EntityType kind);
    const EntityData* RowFor(std::string_view name) const;
    static void FlushPhysics();

    const EffectorRegistry* effectors_ = nullptr;
    std::string building_;  ///< the map entry being built, for messages
};

}  // namespace Gravewick
