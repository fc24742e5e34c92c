#pragma once

#include "engine/core/component.h"
#include "engine/core/component_registry.h"

namespace engine {

/// Shrinks its object uniformly (never enlarges it) until its rectangle fits inside its
/// parent's, so a picture with things placed on it stays whole and in proportion on a
/// narrower or wider screen. Registered as "ScaleToFit"; it has no fields.
class ScaleToFit : public Component {
public:
    ENGINE_COMPONENT(ScaleToFit)

    void Awake() override { Fit(); }
    void LateUpdate() override { Fit(); }

    /// The scale that fits now.
    float Fit();
};

}  // namespace engine
