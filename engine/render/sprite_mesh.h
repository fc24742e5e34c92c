#pragma once

#include <vector>

#include "engine/core/affine2d.h"
#include "engine/core/color.h"
#include "engine/render/render_device.h"

namespace engine {

struct Sprite;

/// How a sprite fills its drawing rectangle.
enum class SpriteDrawMode {
    Simple,  ///< stretched over the rectangle
    Sliced,  ///< nine-slice: borders keep their size, the middle stretches
    Tiled,   ///< repeated at its own size from the bottom-left corner
};

/// Where and how one sprite is drawn: a rectangle in some local space (y up), the size of one
/// whole sprite in that space (tiles) and of one sprite pixel (slice borders), and the map
/// from that space to the target's (world units or screen pixels).
struct SpritePlacement {
    Vec2 rectMin;
    Vec2 rectSize;
    Vec2 tileSize;
    float unitsPerPixel = 0.01f;
    Color color = Color::White();
    Affine2D toTarget{};
};

/// Appends the triangles of `sprite` drawn in `mode` (world sprites and interface images
/// share this). Nothing is appended for an empty rectangle.
void AppendSprite(const Sprite& sprite, SpriteDrawMode mode, const SpritePlacement& place,
                  std::vector<Vertex2D>& vertices, std::vector<int>& indices);

}  // namespace engine
