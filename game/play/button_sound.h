#pragma once

#include <string>

#include "engine/core/asset_ref.h"
#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/ui/binding/signal.h"

namespace Gravewick {

/// Plays an effect each time the Button on the same object is clicked.
/// Template fields: "effect" (sound key, "Ui_Click" unless set), or "clip" (an asset such as
/// "builtin:loading/ui_click.wav", played as it is: screens shown before the sound table is
/// downloaded have no keys to play).
class ButtonSound : public engine::Component {
public:
    ENGINE_COMPONENT(ButtonSound)

    void Deserialize(engine::FieldReader& f) override;
    void Awake() override;

private:
    std::string effect_ = "Ui_Click";
    engine::AssetRef clip_;
    engine::Connection clicked_;
};

}  // namespace Gravewick
