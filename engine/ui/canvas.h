#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/render/overlay_drawer.h"
#include "engine/render/sorting_key.h"
#include "engine/ui/ui_frame.h"

namespace engine {

/// How many screen pixels one reference pixel takes: the width ratio and the height ratio
/// blended (geometrically) by `match`, 0 following the width and 1 the height.
float CanvasScaleFor(Vec2 screen, Vec2 reference, float match);

/// The root of an interface: laid out against a reference resolution (1920 × 1080 unless
/// set) scaled to the screen, drawn over the world in the order of its sorting layer and
/// order. Its children draw in hierarchy order, parents before children. A canvas inside
/// another canvas is an ordinary part of the outer one. Particle emitters set "onCanvas" draw
/// with their object, in the canvas's units (the canvas's own world space).
/// Fields: "referenceResolution" [w, h], "match" (0..1), "sortingLayer", "sortingOrder".
class Canvas final : public Component, public OverlayDrawer {
public:
    ENGINE_COMPONENT(Canvas)

    Vec2 referenceResolution() const { return reference_; }
    void SetReferenceResolution(Vec2 r) { reference_ = r; }
    float match() const { return match_; }
    void SetMatch(float m) { match_ = m; }
    const std::string& sortingLayer() const { return slot_.layer(); }
    void SetSortingLayer(std::string name) { slot_.SetLayer(std::move(name)); }
    int sortingOrder() const { return slot_.order(); }
    void SetSortingOrder(int order) { slot_.SetOrder(order); }

    /// Screen pixels per reference pixel, for the Runtime's screen size.
    float scaleFactor() const;
    /// The canvas's own rectangle in interface units (the screen divided by the scale).
    Vec2 size() const;
    /// The walk's starting point: the canvas rectangle centred on its origin, mapped to a
    /// screen of the Runtime's size.
    UiFrame RootFrame() const;
    /// False for a canvas inside another canvas.
    bool isRoot() const;
    /// Enabling order among canvases (ties of layer and order).
    uint64_t sequence() const { return sequence_; }

    void Deserialize(FieldReader& f) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;

    // OverlayDrawer
    const SortingSlot& overlaySlot() const override { return slot_; }
    void DrawOverlay(RenderDevice& device) override;

private:
    void Register();
    void Unregister();

    Vec2 reference_{1920, 1080};
    float match_ = 0.5f;
    SortingSlot slot_;
    uint64_t sequence_ = 0;
    bool registeredOverlay_ = false;
};

}  // namespace engine
