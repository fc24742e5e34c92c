#pragma once

#include <array>

#include "engine/util/enum_names.h"

namespace Gravewick {

/// The kind of a stage entity, as stage maps and missions name it.
enum class EntityType { Survivor = 0, Object = 1, Ground = 2, Zombie = 3, Decoration = 4 };

constexpr auto EnumNames(EntityType) {
    return std::to_array<engine::EnumName<EntityType>>({{EntityType::Survivor, "Survivor"},
                                                        {EntityType::Object, "Object"},
                                                        {EntityType::Ground, "Ground"},
                                                        {EntityType::Zombie, "Zombie"},
                                                        {EntityType::Decoration, "Decoration"}});
}

/// How a spline point's tangents behave.
enum class ShapeTangentMode { Linear = 0, Continuous = 1, Broken = 2 };

constexpr auto EnumNames(ShapeTangentMode) {
    return std::to_array<engine::EnumName<ShapeTangentMode>>(
        {{ShapeTangentMode::Linear, "Linear"},
         {ShapeTangentMode::Continuous, "Continuous"},
         {ShapeTangentMode::Broken, "Broken"}});
}

/// What a path mover does at the end of its path.
enum class LoopType { Loop = 0, PingPong = 1 };

constexpr auto EnumNames(LoopType) {
    return std::to_array<engine::EnumName<LoopType>>(
        {{LoopType::Loop, "Loop"}, {LoopType::PingPong, "PingPong"}});
}

}  // namespace Gravewick
