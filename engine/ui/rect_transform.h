#pragma once

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/ui/binding/bindable.h"
#include "engine/ui/ui_rect.h"

namespace engine {

/// An interface object's rectangle, laid out in its parent's rectangle (units: reference
/// pixels of the canvas). The anchors (0..1 of the parent's rectangle) fix a point or a
/// stretch; `sizeDelta` is the size beyond the stretch; `anchoredPosition` moves the pivot
/// away from the anchors' reference point; the pivot (0..1 of this rectangle) is the origin
/// of the object's local space and its transform's local position.
///
/// Written in content as the entry key "rect": { "anchor": [x, y] (both anchors),
/// "anchorMin", "anchorMax", "pivot", "pos" (anchored position), "size" (size delta),
/// "offsetMin", "offsetMax" (edges from the anchors, instead of pos and size) }.
/// Defaults: anchors and pivot at the centre, position 0, size 100 × 100.
/// Writing the transform's local position (a tween, a script) moves the anchored position.
/// Bindable: "anchoredPosition" or "position" (vec2/vec3), "size" (vec2), "scale" (a number:
/// the transform's x and y scale).
class RectTransform final : public Component, public Bindable {
public:
    ENGINE_COMPONENT(RectTransform)

    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    Vec2 anchoredPosition() const;
    void SetAnchorMin(Vec2 v) { anchorMin_ = v; }
    void SetAnchorMax(Vec2 v) { anchorMax_ = v; }
    void SetAnchors(Vec2 v) { anchorMin_ = anchorMax_ = v; }
    void SetPivot(Vec2 v) { pivot_ = v; }
    void SetSizeDelta(Vec2 v) { sizeDelta_ = v; }
    void SetAnchoredPosition(Vec2 p);
    /// Sets the edges from the anchors (bottom-left and top-right corners' offsets).
    void SetOffsets(Vec2 offsetMin, Vec2 offsetMax);

    /// The rectangle in the object's local space, as of the last layout.
    const UiRect& rect() const { return rect_; }
    /// Lays the rectangle out in the parent's rectangle (in the parent's local space) and
    /// writes the transform's local position.
    void Layout(const UiRect& parentRect);
    bool laidOut() const { return laidOut_; }

    /// Reads the "rect" entry's fields.
    void ReadRectFields(FieldReader& f);
    void Deserialize(FieldReader& f) override { ReadRectFields(f); }
    /// Lays out at once under its canvas, so the transform's pose is right from the start.
    void Awake() override;
    bool SetBoundProperty(std::string_view name, const BoundValue& value) override;

private:
    Vec2 AnchorReference(const UiRect& parentRect) const;
    void SyncFromTransform();

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100, 100};
    Vec2 anchoredPosition_{};

    UiRect rect_{{-50, -50}, {50, 50}};
    bool laidOut_ = false;
    Vec2 anchorRef_{};    ///< as of the last layout
    Vec2 lastWritten_{};  ///< the local position the last layout wrote
    bool haveWritten_ = false;
};

}  // namespace engine
