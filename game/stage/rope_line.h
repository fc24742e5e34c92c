#pragma once

#include "engine/core/component.h"
#include "engine/core/component_registry.h"

namespace Gravewick {

/// One rope segment. A knife entering its trigger cuts the rope: a "Balloon_Explosion" where
/// the segment is, and the knife and the whole rope (the segment's parent) are removed.
class RopeLine : public engine::Component {
public:
    ENGINE_COMPONENT(RopeLine)

    void OnTriggerEnter2D(engine::Collider2D& other) override;
};

}  // namespace Gravewick
