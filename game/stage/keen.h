#pragma once

#include "engine/core/component.h"
#include "engine/core/component_registry.h"

namespace Gravewick {

/// Spikes: whatever body touches them dies (zombies, survivors, the thrower) or, for a
/// balloon, vanishes without an effect.
class Keen : public engine::Component {
public:
    ENGINE_COMPONENT(Keen)

    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};

}  // namespace Gravewick
