/*
 * Converts a sprite's pixel rectangle into fractions of its picture, so x = 64 in a picture 256
 * wide gives u = 0.25.
 */
#include "engine/render/sprite.h"

#include "engine/render/picture.h"

namespace engine {

Vec2 Sprite::uvMin() const {
    return {x / static_cast<float>(picture->width()), y / static_cast<float>(picture->height())};
}

Vec2 Sprite::uvMax() const {
    return {(x + width) / static_cast<float>(picture->width()),
            (y + height) / static_cast<float>(picture->height())};
}

std::shared_ptr<Sprite> Sprite::Whole(std::shared_ptr<Picture> picture) {
    auto s = std::make_shared<Sprite>();
    s->width = static_cast<float>(picture->width());
    s->height = static_cast<float>(picture->height());
    // Moved last, since the lines above still read the size through it.
    s->picture = std::move(picture);
    return s;
}

}  // namespace engine
