#pragma once

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/vec2.h"

namespace engine {

class PhysicsWorld;

/// Pushes the Rigidbody2D on its object at every physics step.
/// Fields: "force" [x, y] (N, world axes), "relativeForce" [x, y] (N, the body's axes),
/// "torque" (N·m).
class ConstantForce2D : public Component {
public:
    ENGINE_COMPONENT(ConstantForce2D)

    Vec2 force() const { return force_; }
    void SetForce(Vec2 newtons) { force_ = newtons; }
    Vec2 relativeForce() const { return relativeForce_; }
    void SetRelativeForce(Vec2 newtons) { relativeForce_ = newtons; }
    float torque() const { return torque_; }
    void SetTorque(float newtonMetres) { torque_ = newtonMetres; }

    void Deserialize(FieldReader& fields) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Vec2 force_;
    Vec2 relativeForce_;
    float torque_ = 0;
    PhysicsWorld* world_ = nullptr;
};

}  // namespace engine
