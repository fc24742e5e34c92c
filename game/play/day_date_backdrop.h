#pragma once

#include "engine/core/asset_ref.h"
#include "engine/core/component.h"
#include "engine/core/component_registry.h"

namespace Gravewick {

/// Dresses the stage backdrop (the SpriteRenderer on the same object) for the time of day of
/// the game screen's root context, once the controller has built it.
/// Template fields: "Morning", "Evening", "Dawning" (pictures).
class DayDateBackdrop : public engine::Component {
public:
    ENGINE_COMPONENT(DayDateBackdrop)

    void Deserialize(engine::FieldReader& f) override;
    void Start() override;

private:
    engine::AssetRef morning_, evening_, dawning_;
};

}  // namespace Gravewick
