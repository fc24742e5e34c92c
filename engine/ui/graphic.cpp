/*
 * Holds the colour and binding behaviour shared by drawn widgets. Colour changes pass through
 * SetColor, which notifies the subclass only on a real difference, and DrawColor combines colour,
 * tint and group fade at paint time.
 */
#include "engine/ui/graphic.h"

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void Graphic::SetColor(Color c) {
    if (c == color_)
        return;
    color_ = c;
    OnColorChanged();
}

void Graphic::Awake() {
    bindings_.Attach(*this, *this);
}

bool Graphic::SetBoundProperty(std::string_view name, const BoundValue& value) {
    if (name == "color") {
        if (auto* c = std::get_if<Color>(&value)) {
            SetColor(*c);
            return true;
        }
        return false;
    }
    if (name == "alpha") {
        if (auto a = AsNumber(value)) {
            // Changes a copy and goes through SetColor, so the subclass hears of a new alpha too.
            Color c = color_;
            c.a = static_cast<float>(*a);
            SetColor(c);
            return true;
        }
        return false;
    }
    // A widget places its own object: "position" and "size" go to its rectangle.
    if (name == "position" || name == "anchoredPosition" || name == "size" || name == "scale")
        if (auto* rect = gameObject().GetComponent<RectTransform>())
            return rect->SetBoundProperty(name, value);
    return false;
}

void Graphic::ReadGraphicFields(FieldReader& f) {
    // Written straight to the field, so OnColorChanged is not called for the colour loaded from
    // content.
    f.Read("color", color_);
    f.Read("raycastTarget", raycastTarget_);
    bindings_.Read(f);
}

Color Graphic::DrawColor(const UiFrame& frame) const {
    Color c = color_ * tint_;
    // Alphas multiply: colour 0.8, tint 0.5 and group 0.5 draw at 0.2.
    c.a *= frame.alpha;
    return c;
}

}  // namespace engine
