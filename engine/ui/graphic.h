#pragma once

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/ui/binding/bindable.h"
#include "engine/ui/binding/binding_set.h"
#include "engine/ui/ui_frame.h"

namespace engine {

class UiPainter;

/// Base of the interface's drawn widgets (Image, Text): a colour, whether pointer hits stop
/// at it ("raycastTarget"), and the widget's bindings. Fields: "color", "raycastTarget",
/// "bind"; bindable "color" (colour) and "alpha" (number), and "active"; "position", "size"
/// and "scale" go to the object's rectangle.
class Graphic : public Component, public Bindable {
public:
    Color color() const { return color_; }
    void SetColor(Color c);
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }
    /// A colour multiplied over `color` by the widget's button (pressed and disabled looks).
    void SetTint(Color tint) { tint_ = tint; }
    Color tint() const { return tint_; }

    /// Adds this widget's triangles for the object's frame.
    virtual void Paint(UiPainter& painter, const UiFrame& frame) = 0;
    /// Whether a pointer at `local` (the object's space, inside `rect`) stops here; every
    /// point of the rectangle unless a widget says otherwise.
    virtual bool AcceptsHit(Vec2 /*local*/, const UiRect& /*rect*/) const { return true; }

    void Awake() override;
    bool SetBoundProperty(std::string_view name, const BoundValue& value) override;
    BindingSet& bindings() { return bindings_; }

protected:
    /// Reads "color", "raycastTarget" and the binding fields; subclasses call it.
    void ReadGraphicFields(FieldReader& f);
    /// The colour to draw with: colour × tint, alpha × the frame's group alpha.
    Color DrawColor(const UiFrame& frame) const;
    /// Called when the colour changed (texts re-colour their runs).
    virtual void OnColorChanged() {}

private:
    Color color_ = Color::White();
    Color tint_ = Color::White();
    bool raycastTarget_ = true;
    BindingSet bindings_;
};

}  // namespace engine
