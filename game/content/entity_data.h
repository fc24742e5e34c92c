#pragma once

#include <string>
#include <string_view>
#include <tuple>

#include "engine/core/asset_ref.h"
#include "engine/util/json_fields.h"
#include "game/content/asset_field.h"
#include "game/content/base_data.h"
#include "game/stage/entity_type.h"

namespace Gravewick {

/// The entity component of an object template: the template a map entity is copied from and
/// the `key` its root's entity component carries.
struct EntityComponentRef {
    engine::AssetRef Template;
    std::string key;

    /// Reads the key from the template's text: the first component of the root entry with a
    /// text field "key". Throws std::invalid_argument when the template has none.
    static EntityComponentRef FromTemplate(const engine::AssetRef& ref, std::string_view text);
};

/// A stage entity template, held by the stage generator of the game scene.
struct EntityData : BaseData {
    int ID = 0;                      ///< carried, not read by the game
    std::string EntityKey;           ///< carried, not read by the game
    std::string Name;                ///< carried, not read by the game
    bool PhysicsSimulation = false;  ///< carried, not read by the game
    float Mass = 0;                  ///< carried, not read by the game
    float Friction = 0;              ///< carried, not read by the game
    float AngularDrag = 0;           ///< carried, not read by the game
    engine::AssetRef Entity;         ///< carried, not read by the game
    EntityComponentRef entity;       ///< the template copied for a map entity
    Gravewick::EntityType entityType =
        Gravewick::EntityType::Object;  ///< carried, not read by the game

    static constexpr auto Fields() {
        using R = EntityData;
        return std::tuple{engine::Field{"ID", &R::ID},
                          engine::Field{"EntityKey", &R::EntityKey},
                          engine::Field{"Name", &R::Name},
                          engine::Field{"PhysicsSimulation", &R::PhysicsSimulation},
                          engine::Field{"Mass", &R::Mass},
                          engine::Field{"Friction", &R::Friction},
                          engine::Field{"AngularDrag", &R::AngularDrag},
                          engine::Field{"entityType", &R::entityType}};
    }
    static constexpr auto AssetFields() {
        using R = EntityData;
        return std::tuple{AssetField{"Entity", &R::Entity}, AssetField{"entity", &R::entity}};
    }
};

class EntityDataContainer : public BaseContainer<EntityData> {
public:
    static constexpr const char* kTableName = "EntityDataContainer";

    /// The first row whose entity has the key `name` (a map entity's Name).
    const EntityData* FindByEntityKey(std::string_view name) const;
};

}  // namespace Gravewick
