#pragma once

#include <vector>

#include "engine/core/asset_ref.h"
#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/ref.h"
#include "engine/core/vec2.h"

namespace engine {
class GameObject;
}

namespace Gravewick {

/// The row of dots that shows the first part of a throw's flight while the player aims. The
/// dots creep slowly along the path so the line reads as moving, also while hidden.
/// Template fields: "pivot" (path of the object where the path starts), "dot" (template of
/// one dot), "GRAVITY" [x, y] (m/s², the acceleration the dots follow).
class AimingPoint : public engine::Component {
public:
    ENGINE_COMPONENT(AimingPoint)

    static constexpr int NUM_DOTS_TO_SHOW = 8;
    static constexpr float DOT_TIME_STEP = 0.05f;  ///< seconds of flight between two dots

    /// m/s; written by the thrower while aiming.
    engine::Vec2 LAUNCH_VELOCITY{};
    /// m/s².
    engine::Vec2 GRAVITY{0, -9.81f};
    engine::Ref<engine::GameObject> pivot;
    engine::AssetRef dot;
    /// The dots, in order along the path.
    std::vector<engine::Ref<engine::GameObject>> pos;
    /// Seconds: where along the path the first dot sits, in [0, DOT_TIME_STEP).
    float timer = 0;

    /// Shows (true) or hides (false) the first NUM_DOTS_TO_SHOW dots.
    void NewMethod(bool value);
    /// The same for every dot.
    void OnActive(bool isActive);
    /// The path's point `elapsedTime` seconds after the launch (world units).
    engine::Vec2 CalculatePosition(float elapsedTime) const;

    void Start() override;
    void LateUpdate() override;
    void Deserialize(engine::FieldReader& fields) override;
};

}  // namespace Gravewick
