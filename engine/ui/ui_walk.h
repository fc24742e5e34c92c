#pragma once

#include "engine/ui/ui_frame.h"

namespace engine {

class Canvas;
class GameObject;

/// Called for every active object of a canvas, parents before children, in drawing order.
class UiVisitor {
public:
    virtual ~UiVisitor() = default;
    virtual void Visit(GameObject& object, const UiFrame& frame) = 0;
};

/// Lays out and visits a canvas's tree: each object's rectangle comes from its
/// RectTransform (laid out in its parent's rectangle) or, without one, is its parent's;
/// canvas groups, masks and scroll views pass their alpha, flags and clips down.
void WalkCanvas(Canvas& canvas, UiVisitor& visitor);

/// The frame of `object` (below an enabled canvas), laid out now; false when it is not under
/// one or not active.
bool FrameOf(const GameObject& object, UiFrame& out);

/// Visits `object` with its frame and then its active subtree as WalkCanvas does (each
/// frame from its parent's, not from the canvas again); false, with no visit, when FrameOf
/// gives `object` none.
bool WalkFrom(GameObject& object, UiVisitor& visitor);

}  // namespace engine
