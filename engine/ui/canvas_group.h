#pragma once

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/ui/binding/bindable.h"
#include "engine/ui/binding/binding_set.h"

namespace engine {

/// Fades everything at and below its object ("alpha", 0..1, multiplied down nested groups)
/// and can make it ignore the pointer ("interactable": buttons stop answering,
/// "blocksRaycasts": pointer hits pass through). Bindable: "alpha", "interactable",
/// "blocksRaycasts".
class CanvasGroup final : public Component, public Bindable {
public:
    ENGINE_COMPONENT(CanvasGroup)

    float alpha() const { return alpha_; }
    void SetAlpha(float a);
    bool interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool on) { blocksRaycasts_ = on; }

    void Deserialize(FieldReader& f) override;
    void Awake() override { bindings_.Attach(*this, *this); }
    bool SetBoundProperty(std::string_view name, const BoundValue& value) override;

private:
    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    BindingSet bindings_;
};

/// Clips what its object's children draw (and where they can be hit) to its rectangle.
class RectMask final : public Component {
public:
    ENGINE_COMPONENT(RectMask)
};

}  // namespace engine
