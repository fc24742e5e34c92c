#pragma once

#include <string_view>

#include "engine/core/component_registry.h"
#include "engine/core/vec3.h"
#include "game/content/singleton_manager.h"

namespace engine {
class GameObject;
}

namespace Gravewick {

/// Shows visual effects by name from the effect table.
class EffectManager : public Gravewick::SingletonManager<EffectManager> {
public:
    static constexpr const char* kServiceName = "EffectManager";
    ENGINE_COMPONENT(EffectManager)

    /// Clones the first effect row named `name` at `position`, unrotated, at the top level of
    /// the active scene. A name without a row is a content error: it is logged and nothing is
    /// shown (null is returned).
    static engine::GameObject* ShowEffect(std::string_view name, engine::Vec3 position);
};

}  // namespace Gravewick
