#pragma once

#include "engine/core/component.h"
#include "engine/core/component_registry.h"

namespace engine {

class PhysicsWorld;

/// Makes the colliders on its object a moving surface (a conveyor belt): bodies touching
/// them are driven, through friction, towards `speed` along the surface. Positive speeds
/// run clockwise round the collider, so along the top of a level surface towards +x.
/// Fields: "speed" (m/s; a value that is not a finite number is refused).
class SurfaceEffector2D : public Component {
public:
    ENGINE_COMPONENT(SurfaceEffector2D)

    float speed() const { return speed_; }
    void SetSpeed(float metresPerSecond);

    void Deserialize(FieldReader& fields) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    float speed_ = 0;
    PhysicsWorld* world_ = nullptr;
};

}  // namespace engine
