#pragma once

#include "engine/core/affine2d.h"
#include "engine/render/render_device.h"
#include "engine/ui/ui_rect.h"

namespace engine {

/// What the interface walk knows at one object: where its space lands on the screen, its
/// rectangle in that space, and what the objects above it passed down.
struct UiFrame {
    Affine2D toScreen;      ///< the object's local space (origin at its pivot) to screen pixels
    UiRect rect;            ///< the object's rectangle in its local space
    float alpha = 1;        ///< product of the canvas groups above
    float canvasScale = 1;  ///< screen pixels per reference pixel of the canvas
    /// World space (what transforms' world poses are in) to the screen, for things drawn on
    /// the canvas that live in world space (particles).
    Affine2D worldToScreen;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool clipped = false;
    ScreenRect clip;  ///< screen pixels; only when clipped

    /// Uniform size of one interface unit in screen pixels.
    float pixelScale() const;
    /// The rectangle's corners on the screen: bottom-left, bottom-right, top-right, top-left.
    void ScreenCorners(Vec2 out[4]) const;
    /// The screen bounding box of the rectangle.
    ScreenRect ScreenBounds() const;
    /// True when `screen` lies inside the rectangle and the clip.
    bool Hits(Vec2 screen) const;
};

/// The overlap of two screen rectangles (empty when they do not meet).
ScreenRect Intersect(const ScreenRect& a, const ScreenRect& b);

}  // namespace engine
