#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/ui/binding/signal.h"

namespace Gravewick {

/// Plays an effect each time the Button on the same object is clicked.
/// Template field: "effect" (sound key, "Ui_Click" unless set).
class ButtonSound : public engine::Component {
public:
    ENGINE_COMPONENT(ButtonSound)

    void Deserialize(engine::FieldReader& f) override;
    void Awake() override;

private:
    std::string effect_ = "Ui_Click";
    engine::Connection clicked_;
};

}  // namespace Gravewick
