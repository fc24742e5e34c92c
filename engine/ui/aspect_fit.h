#pragma once

#include "engine/core/component.h"
#include "engine/core/component_registry.h"

namespace engine {

/// Scales its object uniformly, never above 1, so that its rectangle fits inside its
/// parent's: a picture laid out for 1920 × 1080 keeps its shape and everything on it stays
/// in sight on a narrower or wider screen. Content type "AspectFit"; no fields.
class AspectFit : public Component {
public:
    ENGINE_COMPONENT(AspectFit)

    void Awake() override { Fit(); }
    void LateUpdate() override { Fit(); }

    /// The scale that fits now.
    float Fit();
};

}  // namespace engine
