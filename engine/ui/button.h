#pragma once

#include "engine/core/asset_ref.h"
#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/ref.h"
#include "engine/ui/binding/bindable.h"
#include "engine/ui/binding/binding_set.h"
#include "engine/ui/binding/signal.h"

namespace engine {

class Graphic;
class Image;
struct Sprite;

/// A pressable widget: while held it tints its target graphic with "pressedColor" (and
/// shows "pressedSprite" when its target is an Image), and on release over it runs the
/// bound "command" with "arg" and raises `clicked`. Not interactable, it shows
/// "disabledColor" and ignores presses.
/// Fields: "command", "arg", "bind", "interactable", "normalColor", "pressedColor",
/// "disabledColor", "pressedSprite", "target" (path to the object whose graphic changes;
/// this object by default), "default" (the Return key presses it; see UiSystem).
/// Bindable: "interactable", "active".
class Button : public Component, public Bindable, public Clickable {
public:
    ENGINE_COMPONENT(Button)

    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);
    bool pressed() const { return pressed_; }
    /// The panel's default button: the one Return presses.
    bool isDefault() const { return default_; }
    /// The pressed look on or off (the pointer handling calls it).
    void SetPressed(bool pressed);

    /// Runs the command and the handlers, as a completed press does. False (and nothing
    /// runs) when the button is not interactable.
    bool Click() override;

    /// Raised on every click, after the bound command.
    Signal<> clicked;

    BindingSet& bindings() { return bindings_; }

    void Deserialize(FieldReader& f) override;
    void Awake() override;
    void OnDisable() override { SetPressed(false); }
    bool SetBoundProperty(std::string_view name, const BoundValue& value) override;

private:
    Graphic* TargetGraphic() const;
    void ApplyLook();

    bool interactable_ = true;
    bool pressed_ = false;
    bool default_ = false;
    Color normalColor_ = Color::White();
    Color pressedColor_{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor_{0.78f, 0.78f, 0.78f, 0.5f};
    AssetRef pressedSpriteRef_;
    std::shared_ptr<const Sprite> pressedSprite_;
    std::shared_ptr<const Sprite> normalSprite_;
    Ref<GameObject> target_;
    BindingSet bindings_;
};

/// Shows one of two pictures on an Image (its own, or "target"'s) by a flag: "isOn" with
/// "onSprite" and "offSprite"; or switches the objects "onObject" and "offObject".
/// Bindable: "isOn".
class TogglePicture : public Component, public Bindable {
public:
    ENGINE_COMPONENT(TogglePicture)

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);

    void Deserialize(FieldReader& f) override;
    void Awake() override;
    bool SetBoundProperty(std::string_view name, const BoundValue& value) override;

private:
    void Apply();

    bool isOn_ = false;
    AssetRef onSprite_, offSprite_;
    Ref<GameObject> target_, onObject_, offObject_;
    BindingSet bindings_;
};

}  // namespace engine
