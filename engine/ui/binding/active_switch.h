#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/ref.h"
#include "engine/ui/binding/bindable.h"
#include "engine/ui/binding/binding_set.h"

namespace engine {

/// Switches other objects on and off by a bound value, from an object that stays active (a
/// widget on an inactive object never wakes to bind itself). Each target is active when the
/// value equals one of "activeWhen" (numbers, flags or texts; enumerations by number), or,
/// without "activeWhen", when the value is true or a non-zero number; "invert" flips it.
///   { "type": "ActiveSwitch", "targets": ["PausePanel"], "activeWhen": [3],
///     "bind": { "value": "GameState" } }
class ActiveSwitch : public Component, public Bindable {
public:
    ENGINE_COMPONENT(ActiveSwitch)

    void Deserialize(FieldReader& f) override;
    void Awake() override { bindings_.Attach(*this, *this); }
    bool SetBoundProperty(std::string_view name, const BoundValue& value) override;

    /// Whether `value` switches the targets on.
    bool Matches(const BoundValue& value) const;

private:
    std::vector<Ref<GameObject>> targets_;
    std::vector<BoundValue> activeWhen_;
    bool invert_ = false;
    BindingSet bindings_;
};

}  // namespace engine
