/*
 * Stores a group's fade and pointer flags from content, code or bindings, keeping alpha within 0
 * to 1 on each of these routes.
 */
#include "engine/ui/canvas_group.h"

#include <algorithm>

#include "engine/core/field_reader.h"

namespace engine {

void CanvasGroup::SetAlpha(float a) {
    alpha_ = std::clamp(a, 0.f, 1.f);
}

void CanvasGroup::Deserialize(FieldReader& f) {
    if (f.Read("alpha", alpha_))
        alpha_ = std::clamp(alpha_, 0.f, 1.f);
    f.Read("interactable", interactable_);
    f.Read("blocksRaycasts", blocksRaycasts_);
    bindings_.Read(f);
}

// False means an unknown name or a value of the wrong type, and nothing is changed then. A bound
// alpha of 1.5 is stored as 1.
bool CanvasGroup::SetBoundProperty(std::string_view name, const BoundValue& value) {
    if (name == "alpha") {
        if (auto n = AsNumber(value)) {
            SetAlpha(static_cast<float>(*n));
            return true;
        }
        return false;
    }
    if (name == "interactable" || name == "blocksRaycasts") {
        auto b = AsBool(value);
        if (!b)
            return false;
        (name == "interactable" ? interactable_ : blocksRaycasts_) = *b;
        return true;
    }
    return false;
}

}  // namespace engine
