/*
 * Turns one sprite and its placement into vertices and triangle indices, added at the end of the
 * caller's lists. AppendSprite turns away a sprite without a picture or an empty rectangle, then
 * picks a path by mode. The simple path emits one quad, the sliced path reuses it for up to nine
 * cells, and the tiled path hands two triangles with repeat coordinates to AppendWrapped. Corners
 * are worked out in the local space and go through toTarget as each vertex is built.
 */
#include "engine/render/sprite_mesh.h"

#include <algorithm>
#include <cmath>

#include "engine/render/sprite.h"

namespace engine {

namespace {

void AppendSimple(Vec2 lo, Vec2 hi, Vec2 uvLo, Vec2 uvHi, const SpritePlacement& p,
                  std::vector<Vertex2D>& vertices, std::vector<int>& indices) {
    // Picture v runs down the image: the bottom of the rectangle takes uvHi.y.
    const Affine2D& m = p.toTarget;
    AppendQuad({m.Apply(lo), p.color, {uvLo.x, uvHi.y}},
               {m.Apply({hi.x, lo.y}), p.color, {uvHi.x, uvHi.y}},
               {m.Apply(hi), p.color, {uvHi.x, uvLo.y}},
               {m.Apply({lo.x, hi.y}), p.color, {uvLo.x, uvLo.y}}, vertices, indices);
}

void AppendTiled(const Sprite& s, const SpritePlacement& p, std::vector<Vertex2D>& vertices,
                 std::vector<int>& indices) {
    if (p.tileSize.x <= 0 || p.tileSize.y <= 0)
        return;
    const Vec2 lo = p.rectMin, hi = p.rectMin + p.rectSize;
    const float across = p.rectSize.x / p.tileSize.x;
    const float up = p.rectSize.y / p.tileSize.y;
    // Repeat coordinates: u grows to the right; v counts down from a whole number of rows so
    // that a whole tile sits in the bottom-left corner.
    const float top = std::ceil(up - 1e-4f);
    // With 2.5 rows, top is 3: v runs from 3 at the bottom to 0.5 at the upper edge, so the cut
    // row is the upper one. The small bias above keeps a rounding error such as 2.00005 rows from
    // counting as 3.
    const Affine2D& m = p.toTarget;
    const Vertex2D a{m.Apply(lo), p.color, {0, top}};
    const Vertex2D b{m.Apply({hi.x, lo.y}), p.color, {across, top}};
    const Vertex2D c{m.Apply(hi), p.color, {across, top - up}};
    const Vertex2D d{m.Apply({lo.x, hi.y}), p.color, {0, top - up}};
    AppendWrapped(a, b, c, s.uvMin(), s.uvMax(), vertices, indices);
    AppendWrapped(a, c, d, s.uvMin(), s.uvMax(), vertices, indices);
}

void AppendSliced(const Sprite& s, const SpritePlacement& p, std::vector<Vertex2D>& vertices,
                  std::vector<int>& indices) {
    // border: left, bottom, right, top in sprite pixels.
    float l = s.border[0] * p.unitsPerPixel, b = s.border[1] * p.unitsPerPixel;
    float r = s.border[2] * p.unitsPerPixel, t = s.border[3] * p.unitsPerPixel;
    // Borders wider than the rectangle shrink in proportion.
    if (l + r > p.rectSize.x && l + r > 0) {
        const float k = p.rectSize.x / (l + r);
        l *= k, r *= k;
    }
    if (b + t > p.rectSize.y && b + t > 0) {
        const float k = p.rectSize.y / (b + t);
        b *= k, t *= k;
    }
    const Vec2 lo = p.rectMin, hi = p.rectMin + p.rectSize;
    const float xs[4] = {lo.x, lo.x + l, hi.x - r, hi.x};
    const float ys[4] = {lo.y, lo.y + b, hi.y - t, hi.y};
    const Vec2 uvMin = s.uvMin(), uvMax = s.uvMax();
    // Texture coordinates per sprite pixel. They use the unscaled borders, so a shrunken corner
    // still shows its whole part of the picture.
    const float pw = s.width > 0 ? (uvMax.x - uvMin.x) / s.width : 0;
    const float ph = s.height > 0 ? (uvMax.y - uvMin.y) / s.height : 0;
    const float us[4] = {uvMin.x, uvMin.x + s.border[0] * pw, uvMax.x - s.border[2] * pw, uvMax.x};
    // v: bottom of the picture part is uvMax.y.
    const float vs[4] = {uvMax.y, uvMax.y - s.border[1] * ph, uvMin.y + s.border[3] * ph, uvMin.y};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0)
                continue;
            // v falls as j rises, so the cell's upper edge, vs[j + 1], goes in as uvLo.y.
            AppendSimple({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j + 1]},
                         {us[i + 1], vs[j]}, p, vertices, indices);
        }
    }
}

}  // namespace

void AppendSprite(const Sprite& sprite, SpriteDrawMode mode, const SpritePlacement& place,
                  std::vector<Vertex2D>& vertices, std::vector<int>& indices) {
    if (!sprite.picture || place.rectSize.x <= 0 || place.rectSize.y <= 0)
        return;
    switch (mode) {
        case SpriteDrawMode::Tiled:
            AppendTiled(sprite, place, vertices, indices);
            break;
        case SpriteDrawMode::Sliced:
            // Without borders there is nothing to hold at a fixed size, so the sprite is stretched
            // whole.
            if (sprite.hasBorder()) {
                AppendSliced(sprite, place, vertices, indices);
                break;
            }
            [[fallthrough]];
        case SpriteDrawMode::Simple:
            AppendSimple(place.rectMin, place.rectMin + place.rectSize, sprite.uvMin(),
                         sprite.uvMax(), place, vertices, indices);
            break;
    }
}

}  // namespace engine
