#pragma once

#include "engine/core/component.h"
#include "engine/core/component_registry.h"

namespace Gravewick {

/// A short-lived visual object: removes itself `removeDelay` seconds (game time) after its
/// start. Template field: "removeDelay".
class Effect : public engine::Component {
public:
    ENGINE_COMPONENT(Effect)

    float removeDelay = 1;

    void Start() override;
    void Deserialize(engine::FieldReader& fields) override;
};

}  // namespace Gravewick
