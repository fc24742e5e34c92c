#pragma once

#include "engine/render/sorting_key.h"

namespace engine {

class RenderDevice;

/// Something drawn over every camera's picture: interface canvases, screen effects. The
/// interface layer implements it and registers with GraphicsServer::AddOverlay (and removes
/// itself with RemoveOverlay before it goes). Overlays draw back to front by their slot's
/// sorting layer, then its order, then the order they were added in.
class OverlayDrawer {
public:
    virtual ~OverlayDrawer() = default;
    virtual const SortingSlot& overlaySlot() const = 0;
    /// Draws in screen pixels (bottom-left origin, y up) of `device`'s logical size.
    virtual void DrawOverlay(RenderDevice& device) = 0;
};

/// Something stepped once per frame after LateUpdate (animators, particle emitters).
class FrameAnimated {
public:
    virtual ~FrameAnimated() = default;
    /// `deltaTime` is scaled game time, `unscaledDeltaTime` real frame time, in seconds.
    virtual void Animate(double deltaTime, double unscaledDeltaTime) = 0;
};

}  // namespace engine
