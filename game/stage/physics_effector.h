#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/ref.h"
#include "engine/util/json_values.h"

namespace engine {
class Rigidbody2D;
}
namespace Gravewick {

class Entity;

/// Base of the behaviours a stage map attaches to entities. When attached it takes the
/// rigid body of its object as `Target`; the generator then hands it the entry's settings.
class PhysicsEffector : public engine::Component {
public:
    ENGINE_COMPONENT(PhysicsEffector)

    engine::Ref<engine::Rigidbody2D> Target;

    /// The kind as maps write it ("PathMovement", "Rotation", "Rope").
    virtual std::string_view Name() const { return "None"; }
    /// Applies a map entry's settings; `entityModels` are the stage's built entities.
    virtual void SetValue(const engine::JsonValues& /*values*/,
                          const std::vector<engine::Ref<Entity>>& /*entityModels*/) {}
    /// The settings in the map's form; none for the base.
    virtual std::optional<engine::JsonValues> GetValue(
        const std::vector<engine::Ref<Entity>>& /*entityModels*/) const {
        return std::nullopt;
    }

    void Awake() override;
};

}  // namespace Gravewick
