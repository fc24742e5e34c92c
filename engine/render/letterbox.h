#pragma once

#include "engine/core/vec2.h"

namespace engine {

/// Where the logical screen lies in a window's output: scaled by one factor to fit, centred,
/// with bars on the two sides that do not fill. Drawing and every pointer position go through
/// this one mapping, so a tap lands where the picture shows it.
struct Letterbox {
    float scale = 1;  ///< output pixels per logical pixel
    int x = 0;        ///< the picture's rectangle in output pixels, from the top-left
    int y = 0;
    int width = 0;
    int height = 0;
    int logicalWidth = 0;
    int logicalHeight = 0;

    /// The largest picture of the logical aspect that fits `outputWidth` × `outputHeight`.
    static Letterbox Fit(int outputWidth, int outputHeight, int logicalWidth, int logicalHeight);

    /// An output pixel (from the top-left) as a logical position from the bottom-left, y up,
    /// as input uses; points in the bars come back clamped to the picture's edge.
    Vec2 ToLogical(float outputX, float outputY) const;
    /// Whether an output pixel lies on the picture rather than in a bar.
    bool Contains(float outputX, float outputY) const;
};

}  // namespace engine
