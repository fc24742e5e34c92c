#pragma once

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/vec2.h"

namespace engine {

class PhysicsWorld;

/// What a constant force pushes with; a value that is not a finite number is refused.
struct ConstantForceSettings {
    Vec2 force;          ///< N, world axes
    Vec2 relativeForce;  ///< N, the body's axes
    float torque = 0;    ///< N·m
};

/// Pushes the Rigidbody2D on its object at every physics step.
/// Fields: "force" [x, y] (N, world axes), "relativeForce" [x, y] (N, the body's axes),
/// "torque" (N·m).
class ConstantForce2D : public Component {
public:
    ENGINE_COMPONENT(ConstantForce2D)

    const ConstantForceSettings& settings() const { return settings_; }
    /// Checks every field, then takes them all; a refused value changes nothing.
    void SetSettings(const ConstantForceSettings& settings);
    Vec2 force() const { return settings_.force; }
    void SetForce(Vec2 newtons);
    Vec2 relativeForce() const { return settings_.relativeForce; }
    void SetRelativeForce(Vec2 newtons);
    float torque() const { return settings_.torque; }
    void SetTorque(float newtonMetres);

    void Deserialize(FieldReader& fields) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    ConstantForceSettings settings_;
    PhysicsWorld* world_ = nullptr;
};

}  // namespace engine
