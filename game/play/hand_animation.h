#pragma once

#include "engine/core/component.h"
#include "engine/core/component_registry.h"

/// Sits beside the Animator on the thrower's arm: the arm's throw animation calls its events
/// on the arm's object, and this hands them on to the thrower (Character) above it, so the
/// arm can move on its own while the thrower's root keeps its facing and its place.
class HandAnimation : public engine::Component {
public:
    ENGINE_COMPONENT(HandAnimation)

    bool HandleMessage(std::string_view operation) override;
};
