#pragma once

#include "engine/core/color.h"
#include "engine/core/vec2.h"
#include "engine/tween/tween.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class ScrollView;

// Tweens of interface values, on the current Runtime's tween runner. Each has its component
// as target, so KillTweens on the component or its object stops it.

/// The anchored position (interface units); the single-axis forms leave the other axis.
Tween TweenAnchoredPosition(RectTransform& rect, Vec2 end, double seconds);
Tween TweenAnchoredPositionX(RectTransform& rect, float end, double seconds);
Tween TweenAnchoredPositionY(RectTransform& rect, float end, double seconds);
/// The size beyond the anchors' stretch.
Tween TweenSizeDelta(RectTransform& rect, Vec2 end, double seconds);
/// A canvas group's transparency.
Tween TweenAlpha(CanvasGroup& group, float end, double seconds);
/// A widget's colour, or only its alpha.
Tween TweenColor(Graphic& graphic, Color end, double seconds);
Tween TweenAlpha(Graphic& graphic, float end, double seconds);
/// An image's fill amount.
Tween TweenFillAmount(Image& image, float end, double seconds);
/// A scroll view's normalised position, both axes or one.
Tween TweenNormalizedPosition(ScrollView& scroll, Vec2 end, double seconds);
Tween TweenHorizontalNormalizedPosition(ScrollView& scroll, float end, double seconds);
Tween TweenVerticalNormalizedPosition(ScrollView& scroll, float end, double seconds);

}  // namespace engine
