#pragma once

#include "engine/core/component.h"
#include "engine/core/component_registry.h"

namespace Gravewick {

/// Turns its object about z every frame. Template field: "spinPower" (degrees per second,
/// counter-clockwise positive).
class Spin : public engine::Component {
public:
    ENGINE_COMPONENT(Spin)

    float spinPower = 0;

    void Update() override;
    void Deserialize(engine::FieldReader& fields) override;
};

}  // namespace Gravewick
