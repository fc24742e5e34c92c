#pragma once

#include <optional>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/ref.h"
#include "engine/ui/binding/bindable.h"
#include "engine/ui/binding/binding_set.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class RectTransform;

/// A viewport (its own rectangle, which clips its children) over a larger "content" child
/// that the pointer drags. The normalised position is 0 when the content's left (bottom)
/// edge meets the viewport's and 1 when its right (top) edge does; the content stays within
/// those limits. Fields: "content" (path to an object with a rect), "horizontal",
/// "vertical" (which ways it moves), "normalizedPosition" [x, y]. Bindable:
/// "normalizedPosition", "horizontalNormalizedPosition", "verticalNormalizedPosition".
class ScrollView final : public Component, public Bindable {
public:
    ENGINE_COMPONENT(ScrollView)

    RectTransform* content() const { return content_.get(); }
    void SetContent(RectTransform* content);
    bool horizontal() const { return horizontal_; }
    bool vertical() const { return vertical_; }
    void SetHorizontal(bool on) { horizontal_ = on; }
    void SetVertical(bool on) { vertical_ = on; }

    /// As of the last layout, or the position asked for since.
    Vec2 normalizedPosition() const;
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    /// Takes effect at once when laid out before, else at the next layout; clamped to 0..1.
    void SetNormalizedPosition(Vec2 p);
    void SetHorizontalNormalizedPosition(float x);
    void SetVerticalNormalizedPosition(float y);

    /// Moves the content by a drag of `delta` interface units (the pointer handling).
    void Drag(Vec2 delta);

    /// Called by the layout walk after the content was laid out in the viewport `view`
    /// (the viewport's rectangle in its own space): applies a pending position, keeps the
    /// content within its limits and re-lays it out if it moved.
    void FitContent(const UiRect& view);

    void Deserialize(FieldReader& f) override;
    void Awake() override { bindings_.Attach(*this, *this); }
    bool SetBoundProperty(std::string_view name, const BoundValue& value) override;

private:
    UiRect ContentRect() const;
    void Ask(Vec2 p, Vec2 mask);
    void MoveContent(Vec2 delta);

    Ref<RectTransform> content_;
    bool horizontal_ = true;
    bool vertical_ = true;
    std::optional<Vec2> pending_;
    Vec2 pendingMask_{1, 1};  ///< which axes of pending_ were asked for
    Vec2 normalized_{};
    UiRect view_{};
    bool laidOut_ = false;
    BindingSet bindings_;
};

}  // namespace engine
