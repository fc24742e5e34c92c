/*
 * Draws a picture tiled over an interface rectangle as two triangles whose texture coordinates may
 * run past one picture's width or height. Deserialize stores the sprite reference and Awake loads
 * it. Paint reads the loaded sprite and the current rectangle at each call, so a corner moved
 * between two paints scrolls the picture.
 */
#include "game/play/scrolling_picture.h"

#include <cmath>
#include <vector>

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/graphics_server.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_library.h"
#include "engine/ui/ui_painter.h"

namespace Gravewick {

void ScrollingPicture::Deserialize(engine::FieldReader& f) {
    f.Read("sprite", spriteRef_);
    std::vector<float> uv;
    if (f.Read("uvRect", uv)) {
        if (uv.size() != 4)
            f.Fail("uvRect", "needs four numbers [x, y, width, height]");
        uvRect_ = {uv[0], uv[1], uv[2], uv[3]};
    }
    ReadGraphicFields(f);
}

void ScrollingPicture::Awake() {
    Graphic::Awake();
    if (!spriteRef_.empty())
        SetSprite(spriteRef_);
}

void ScrollingPicture::SetSprite(const engine::AssetRef& ref) {
    spriteRef_ = ref;
    // Dropped before the load, so that an empty or failing reference does not leave the previous
    // picture showing.
    sprite_.reset();
    if (ref.empty())
        return;
    try {
        sprite_ = engine::Runtime::Current().Get<engine::GraphicsServer>().sprites().Load(ref);
    } catch (const std::exception& e) {
        engine::LogError("ScrollingPicture on '" + gameObject().HierarchyPath() + "': sprite '" +
                         ref.ToString() + "' cannot be loaded: " + e.what());
    }
}

void ScrollingPicture::Paint(engine::UiPainter& painter, const engine::UiFrame& frame) {
    const engine::Color c = DrawColor(frame);
    if (c.a <= 0 || uvRect_.width == 0 || uvRect_.height == 0)
        return;
    painter.UsePicture(sprite_ ? sprite_->picture.get() : nullptr);
    const engine::UiRect& r = frame.rect;
    // Keep the corner near zero so that long scrolls keep their precision.
    const float u0 = uvRect_.x - std::floor(uvRect_.x);
    // Only the fraction matters in a repeating picture: y = 7.25 gives 0.25, and y = -0.25 gives
    // 0.75 because floor rounds it down to -1.
    const float v0 = uvRect_.y - std::floor(uvRect_.y);
    const engine::Vec2 uvMin = sprite_ ? sprite_->uvMin() : engine::Vec2{0, 0};
    const engine::Vec2 uvMax = sprite_ ? sprite_->uvMax() : engine::Vec2{1, 1};
    auto at = [&](float x, float y, float u, float v) {
        return engine::Vertex2D{frame.toScreen.Apply({x, y}), c, {u, v}};
    };
    // v runs down the picture: the rectangle's top edge shows v0.
    const engine::Vertex2D bl = at(r.min.x, r.min.y, u0, v0 + uvRect_.height);
    const engine::Vertex2D br = at(r.max.x, r.min.y, u0 + uvRect_.width, v0 + uvRect_.height);
    const engine::Vertex2D tr = at(r.max.x, r.max.y, u0 + uvRect_.width, v0);
    const engine::Vertex2D tl = at(r.min.x, r.max.y, u0, v0);
    // The two triangles share the diagonal from bottom left to top right and together fill the
    // rectangle.
    engine::AppendWrapped(bl, br, tr, uvMin, uvMax, painter.vertices(), painter.indices());
    engine::AppendWrapped(bl, tr, tl, uvMin, uvMax, painter.vertices(), painter.indices());
}

}  // namespace Gravewick
