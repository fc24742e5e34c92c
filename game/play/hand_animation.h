#pragma once

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
}

namespace Gravewick {

/// The thrower's arm (the object whose world rotation the aiming sets), beside the arm's
/// Animator. It hands the throw animation's events, which the animator calls on the arm's
/// object, on to the thrower (Character) above it, so the arm can move on its own while the
/// thrower's root keeps its facing and place.
///
/// It also keeps what the arm holds pointing along the throw when the thrower faces left:
/// the aiming turns the arm by the throw's angle less 180° under a mirrored body, which would
/// show the hand mirrored up and down, so the grip turns back by twice the arm's own turn.
/// Template fields: "grip" (path of the child that holds the hand and the held projectile).
class HandAnimation : public engine::Component {
public:
    ENGINE_COMPONENT(HandAnimation)

    engine::Ref<engine::GameObject> grip;

    bool HandleMessage(std::string_view operation) override;
    void LateUpdate() override;
    void Deserialize(engine::FieldReader& fields) override;
};

}  // namespace Gravewick
