/*
 * Maps an object's rectangle to the screen for drawing and bounds, and maps screen points back
 * into local space for hit tests.
 */
#include "engine/ui/ui_frame.h"

#include <cmath>

namespace engine {

float UiFrame::pixelScale() const {
    // The determinant is the area scale, so its root is the mean side scale: 2 by 8 gives 4. The
    // absolute value keeps mirrored objects positive.
    return std::sqrt(std::fabs(toScreen.a * toScreen.d - toScreen.b * toScreen.c));
}

void UiFrame::ScreenCorners(Vec2 out[4]) const {
    out[0] = toScreen.Apply(rect.min);
    out[1] = toScreen.Apply({rect.max.x, rect.min.y});
    out[2] = toScreen.Apply(rect.max);
    out[3] = toScreen.Apply({rect.min.x, rect.max.y});
}

ScreenRect UiFrame::ScreenBounds() const {
    Vec2 c[4];
    ScreenCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x), x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y), y1 = std::max(y1, c[i].y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool UiFrame::Hits(Vec2 screen) const {
    // The clip is in screen pixels, so it is tested before the point is taken to local space.
    if (clipped && !clip.Contains(screen))
        return false;
    const float det = toScreen.a * toScreen.d - toScreen.b * toScreen.c;
    if (std::fabs(det) < 1e-12f)
        return false;  // scaled to nothing
    return rect.Contains(toScreen.Inverse().Apply(screen));
}

ScreenRect Intersect(const ScreenRect& a, const ScreenRect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width);
    const float y1 = std::min(a.y + a.height, b.y + b.height);
    // Rectangles that do not meet give zero size: spans 0..10 and 20..25 yield x 20, width 0.
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

}  // namespace engine
