/*
 * Implements a button and a two-state picture, both driven by content fields, code and bindings.
 * Deserialize only stores values; Awake attaches the bindings and applies the first look, and
 * later changes go through setters that refresh it. Button derives its tint and sprite from the
 * interactable and pressed flags in one place, ApplyLook. A click runs the bound command, then the
 * button's own handlers, then the interface-wide signal, and any of these may destroy the button.
 */
#include "engine/ui/button.h"

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/graphics_server.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_system.h"

namespace engine {

void Button::SetInteractable(bool on) {
    if (on == interactable_)
        return;
    interactable_ = on;
    if (!on)
        pressed_ = false;
    ApplyLook();
}

Graphic* Button::TargetGraphic() const {
    const GameObject* o = target_ ? target_.get() : &gameObject();
    return o ? o->GetComponent<Graphic>() : nullptr;
}

void Button::ApplyLook() {
    Graphic* g = TargetGraphic();
    if (!g)
        return;
    // Being disabled outranks being pressed, and the tint multiplies the graphic's own colour
    // instead of replacing it.
    g->SetTint(!interactable_ ? disabledColor_ : pressed_ ? pressedColor_ : normalColor_);
    if (pressedSprite_) {
        if (auto* img = dynamic_cast<Image*>(g)) {
            if (pressed_) {
                // ApplyLook can run again while the button is held; without this test the pressed
                // sprite would be saved as the normal one and never leave the screen.
                if (img->sprite() != pressedSprite_)
                    normalSprite_ = img->sprite();
                img->SetSprite(pressedSprite_);
            } else if (img->sprite() == pressedSprite_) {
                img->SetSprite(normalSprite_);
            }
        }
    }
}

void Button::SetPressed(bool pressed) {
    // A press on a disabled button counts as a release, so pressed_ is never set here while
    // interactable_ is false.
    pressed = pressed && interactable_;
    if (pressed == pressed_)
        return;
    pressed_ = pressed;
    ApplyLook();
}

bool Button::Click() {
    if (!interactable_ || !isActiveAndEnabled())
        return false;
    // A weak handle to this button: the command or a handler may destroy it, and members must not
    // be touched after that.
    Ref<Button> self = RefOf(*this);
    bindings_.Click();
    if (!self)
        return true;  // the command removed the button
    clicked.Emit();
    if (self)
        if (auto* ui = Runtime::Current().Find<UiSystem>())
            ui->anyButtonClicked.Emit(*this);
    return true;
}

void Button::Deserialize(FieldReader& f) {
    f.Read("interactable", interactable_);
    f.Read("default", default_);
    f.Read("normalColor", normalColor_);
    f.Read("pressedColor", pressedColor_);
    f.Read("disabledColor", disabledColor_);
    f.Read("pressedSprite", pressedSpriteRef_);
    f.ReadRef("target", target_);
    bindings_.Read(f);
}

void Button::Awake() {
    if (!pressedSpriteRef_.empty()) {
        try {
            pressedSprite_ =
                Runtime::Current().Get<GraphicsServer>().sprites().Load(pressedSpriteRef_);
        } catch (const std::exception& e) {
            LogError("Button on '" + gameObject().HierarchyPath() + "': pressed sprite '" +
                     pressedSpriteRef_.ToString() + "' cannot be loaded: " + e.what());
        }
    }
    bindings_.Attach(*this, *this);
    // SetInteractable and SetPressed return early when nothing changes, so the starting look needs
    // this explicit call.
    ApplyLook();
}

bool Button::SetBoundProperty(std::string_view name, const BoundValue& value) {
    if (name == "interactable") {
        if (auto b = AsBool(value)) {
            SetInteractable(*b);
            return true;
        }
    }
    return false;
}

void TogglePicture::SetIsOn(bool on) {
    isOn_ = on;
    Apply();
}

void TogglePicture::Apply() {
    // With neither sprite named, the image is left alone and only the objects switch. With just
    // one named, the other state clears the picture.
    if (!onSprite_.empty() || !offSprite_.empty()) {
        GameObject* o = target_ ? target_.get() : &gameObject();
        if (auto* img = o ? o->GetComponent<Image>() : nullptr) {
            const AssetRef& want = isOn_ ? onSprite_ : offSprite_;
            // Skips reloading a picture that is already shown, but tries again if the same
            // reference has no sprite loaded.
            if (!(img->spriteRef() == want) || !img->sprite())
                img->SetSprite(want);
        }
    }
    if (GameObject* on = onObject_.get())
        on->SetActive(isOn_);
    if (GameObject* off = offObject_.get())
        off->SetActive(!isOn_);
}

void TogglePicture::Deserialize(FieldReader& f) {
    f.Read("isOn", isOn_);
    f.Read("onSprite", onSprite_);
    f.Read("offSprite", offSprite_);
    f.ReadRef("target", target_);
    f.ReadRef("onObject", onObject_);
    f.ReadRef("offObject", offObject_);
    bindings_.Read(f);
}

void TogglePicture::Awake() {
    bindings_.Attach(*this, *this);
    Apply();
}

bool TogglePicture::SetBoundProperty(std::string_view name, const BoundValue& value) {
    if (name == "isOn") {
        if (auto b = AsBool(value)) {
            SetIsOn(*b);
            return true;
        }
    }
    return false;
}

}  // namespace engine
