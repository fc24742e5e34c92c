/*
 * Scales a logical screen by one factor to fit an output, centres it, and maps output pixels back
 * to logical positions. Fit fills in the fields that ToLogical and Contains read. Its floor of 1
 * on sizes keeps the scale above zero, which ToLogical divides by.
 */
#include "engine/render/letterbox.h"

#include <algorithm>
#include <cmath>

namespace engine {

Letterbox Letterbox::Fit(int outputWidth, int outputHeight, int logicalWidth, int logicalHeight) {
    Letterbox b;
    b.logicalWidth = std::max(logicalWidth, 1);
    b.logicalHeight = std::max(logicalHeight, 1);
    const int ow = std::max(outputWidth, 1), oh = std::max(outputHeight, 1);
    // The smaller ratio fits both sides: 1280 x 720 in 1920 x 1200 gives min(1.5, 1.67) = 1.5, so
    // the picture is 1920 x 1080 with y = 60.
    b.scale = std::min(static_cast<float>(ow) / static_cast<float>(b.logicalWidth),
                       static_cast<float>(oh) / static_cast<float>(b.logicalHeight));
    // Round the picture's size to whole pixels; the side that fits keeps the whole output.
    b.width = std::min(ow, static_cast<int>(std::lround(b.logicalWidth * b.scale)));
    b.height = std::min(oh, static_cast<int>(std::lround(b.logicalHeight * b.scale)));
    b.x = (ow - b.width) / 2;
    b.y = (oh - b.height) / 2;
    return b;
}

Vec2 Letterbox::ToLogical(float outputX, float outputY) const {
    const float lx = (outputX - static_cast<float>(x)) / scale;
    const float ly = (outputY - static_cast<float>(y)) / scale;
    const float w = static_cast<float>(logicalWidth), h = static_cast<float>(logicalHeight);
    return {std::clamp(lx, 0.f, w), h - std::clamp(ly, 0.f, h)};
}

bool Letterbox::Contains(float outputX, float outputY) const {
    return outputX >= static_cast<float>(x) && outputY >= static_cast<float>(y) &&
           outputX < static_cast<float>(x + width) && outputY < static_cast<float>(y + height);
}

}  // namespace engine
