/*
 * Places a sprite around its object's origin and passes the mesh on for drawing. Deserialize or
 * the setters fill in the sprite and its options; Render turns them into a SpritePlacement, lets
 * AppendSprite add the triangles to the context and then submits them with the sprite's picture.
 */
#include "engine/render/sprite_renderer.h"

#include <stdexcept>

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/graphics_server.h"
#include "engine/render/picture.h"
#include "engine/render/sprite.h"

namespace engine {

void SpriteRenderer::SetSprite(const AssetRef& ref) {
    sprite_ = Runtime::Current().Get<GraphicsServer>().sprites().Load(ref);
}

Vec2 SpriteRenderer::size() const {
    if (hasSize_ || !sprite_)
        return size_;
    return sprite_->size();
}

void SpriteRenderer::Render(WorldDrawContext& ctx) {
    if (!sprite_ || !sprite_->picture)
        return;
    const Vec2 sz = mode_ == SpriteDrawMode::Simple ? sprite_->size() : size();
    SpritePlacement p;
    // Puts the pivot at the local origin: pivot (0.5, 0) and size 2 by 1 give a corner at (-1, 0).
    // The flip below therefore mirrors around the pivot.
    p.rectMin = {-sprite_->pivot.x * sz.x, -sprite_->pivot.y * sz.y};
    p.rectSize = sz;
    p.tileSize = sprite_->size();
    p.unitsPerPixel = 1 / sprite_->pixelsPerUnit;
    p.color = color_;
    p.toTarget = transform().localToWorld() *
                 Affine2D::FromTRS({}, 0, {flipX_ ? -1.f : 1.f, flipY_ ? -1.f : 1.f});
    AppendSprite(*sprite_, mode_, p, ctx.vertices, ctx.indices);
    ctx.Submit(sprite_->picture.get());
}

std::shared_ptr<const Sprite> ReadSpriteField(FieldReader& f, std::string_view key) {
    AssetRef ref;
    if (!f.Read(key, ref))
        return nullptr;
    try {
        return Runtime::Current().Get<GraphicsServer>().sprites().Load(ref);
    } catch (const std::exception& e) {
        f.Fail(key, e.what());
    }
}

void SpriteRenderer::Deserialize(FieldReader& f) {
    ReadSorting(f);
    // A null result means the field was absent, so the sprite already held stays.
    if (auto s = ReadSpriteField(f, "sprite"))
        sprite_ = std::move(s);
    f.Read("color", color_);
    f.ReadEnum("drawMode", mode_, {"Simple", "Sliced", "Tiled"});
    Vec2 sz;
    if (f.Read("size", sz)) {
        // Zero is accepted; Sliced and Tiled then draw nothing.
        if (sz.x < 0 || sz.y < 0)
            f.Fail("size", "a drawing size cannot be negative");
        SetSize(sz);
    }
    f.Read("flipX", flipX_);
    f.Read("flipY", flipY_);
}

}  // namespace engine
