#pragma once

#include <memory>

#include "engine/core/vec2.h"

namespace engine {

class Picture;

/// A drawable part of a picture: a rectangle of it (pixels, from the top-left), how many
/// pixels make one world unit, the pivot (0..1 inside the rectangle, from its bottom-left) and
/// an optional nine-slice border (pixels: left, bottom, right, top) for stretched panels.
struct Sprite {
    std::shared_ptr<Picture> picture;
    float x = 0, y = 0, width = 0, height = 0;
    float pixelsPerUnit = 100;
    Vec2 pivot{0.5f, 0.5f};
    float border[4] = {0, 0, 0, 0};

    /// Size in world units.
    Vec2 size() const { return {width / pixelsPerUnit, height / pixelsPerUnit}; }
    /// Picture coordinates of the rectangle's top-left and bottom-right corners.
    Vec2 uvMin() const;
    Vec2 uvMax() const;
    bool hasBorder() const {
        return border[0] > 0 || border[1] > 0 || border[2] > 0 || border[3] > 0;
    }

    /// The whole picture, 100 pixels per unit, pivot in the centre.
    static std::shared_ptr<Sprite> Whole(std::shared_ptr<Picture> picture);
};

}  // namespace engine
