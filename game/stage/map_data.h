#pragma once

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/util/json_fields.h"
#include "engine/util/json_values.h"
#include "engine/util/version.h"
#include "game/stage/entity_type.h"
#include "game/stage/jvector.h"

// The records of a stage map. Declared keys are read without regard to case; a missing key
// leaves its field at the default (0, false, or no value). Undeclared keys of entities and
// effectors are kept, exact case, in Values; elsewhere they are ignored.

namespace Gravewick {

/// The stage's allowance of knives and balloons.
struct ProjectileModel {
    int Knife = 0;
    int Balloon = 0;

    static constexpr auto Fields() {
        using R = ProjectileModel;
        return std::tuple{engine::Field{"Knife", &R::Knife}, engine::Field{"Balloon", &R::Balloon}};
    }
};

/// One entry of "Entities": which template to build, where, and its open settings.
struct EntityModel {
    int ID = 0;
    std::optional<std::string> Name;
    EntityType Type = EntityType::Survivor;
    std::optional<JVector2> Position;
    float Rotate = 0;  ///< degrees, counter-clockwise
    std::optional<JVector2> Scale;
    std::optional<std::string> SortLayer;
    int SortOrder = 0;
    engine::JsonValues Values;

    static constexpr auto Fields() {
        using R = EntityModel;
        return std::tuple{engine::Field{"ID", &R::ID},
                          engine::Field{"Name", &R::Name},
                          engine::Field{"Type", &R::Type},
                          engine::Field{"Position", &R::Position},
                          engine::Field{"Rotate", &R::Rotate},
                          engine::Field{"Scale", &R::Scale},
                          engine::Field{"SortLayer", &R::SortLayer},
                          engine::Field{"SortOrder", &R::SortOrder},
                          engine::ExtraKeys{&R::Values}};
    }
};

/// One entry of "PhysicsEffectors": a behaviour attached to the entity with that ID.
struct PhysicsEffectorModel {
    int ID = 0;
    std::optional<std::string> Name;  ///< "PathMovement", "Rotation" or "Rope"
    engine::JsonValues Values;

    static constexpr auto Fields() {
        using R = PhysicsEffectorModel;
        return std::tuple{engine::Field{"ID", &R::ID}, engine::Field{"Name", &R::Name},
                          engine::ExtraKeys{&R::Values}};
    }
};

/// A parsed stage map. Plain data: every reader gets its own copy.
struct MapData {
    std::optional<engine::Version> Version;
    int ID = 0;
    int MainStage = 0;
    int SubStage = 0;
    int GameTime = 0;      ///< seconds
    float CameraSize = 0;  ///< half the visible height in world units
    std::optional<JVector2> CharacterPosition;
    std::optional<ProjectileModel> Projectile;
    std::optional<std::vector<EntityModel>> Entities;
    std::optional<std::vector<PhysicsEffectorModel>> PhysicsEffectors;

    static constexpr auto Fields() {
        using R = MapData;
        return std::tuple{engine::Field{"Version", &R::Version},
                          engine::Field{"ID", &R::ID},
                          engine::Field{"MainStage", &R::MainStage},
                          engine::Field{"SubStage", &R::SubStage},
                          engine::Field{"GameTime", &R::GameTime},
                          engine::Field{"CameraSize", &R::CameraSize},
                          engine::Field{"CharacterPosition", &R::CharacterPosition},
                          engine::Field{"Projectile", &R::Projectile},
                          engine::Field{"Entities", &R::Entities},
                          engine::Field{"PhysicsEffectors", &R::PhysicsEffectors}};
    }

    /// The first entity with this ID, or null.
    const EntityModel* FindEntity(int id) const;
};

}  // namespace Gravewick
