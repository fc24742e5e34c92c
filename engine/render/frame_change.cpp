/*
 * Compares two recorded frames command by command to find the rectangle that has to be redrawn.
 * ChangedArea() pairs commands by index and gives up with false on a different count, kind, clear
 * colour or clip. Draws that differ add their vertices from both frames to one Box, which is then
 * widened, rounded out and cut to the screen.
 */
#include "engine/render/frame_change.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

using Frame = RenderDevice::Impl::Frame;
using Command = RenderDevice::Impl::Command;

struct Box {
    // Starts inside out, so the first point becomes both corners and a box without points reads as
    // empty.
    float minX = std::numeric_limits<float>::infinity(), minY = minX;
    float maxX = -std::numeric_limits<float>::infinity(), maxY = maxX;
    bool empty() const { return minX > maxX; }
    void Add(Vec2 p) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
};

void AddDraw(const Frame& f, const Command& c, Box& box) {
    for (size_t i = 0; i < c.vertexCount; ++i)
        box.Add(f.vertices[c.firstVertex + i].position);
}

bool SameDraw(const Frame& a, const Command& x, const Frame& b, const Command& y) {
    // newPixels is tested on x alone, so the current frame's command must be passed first. It
    // makes a draw count as changed even when picture, serial and geometry all match.
    if (x.picture != y.picture || x.pictureSerial != y.pictureSerial || x.newPixels ||
        x.vertexCount != y.vertexCount || x.indexCount != y.indexCount)
        return false;
    const auto va = a.vertices.begin() + static_cast<long>(x.firstVertex);
    const auto vb = b.vertices.begin() + static_cast<long>(y.firstVertex);
    if (!std::equal(va, va + static_cast<long>(x.vertexCount), vb,
                    [](const Vertex2D& p, const Vertex2D& q) {
                        return p.position == q.position && p.color == q.color && p.uv == q.uv;
                    }))
        return false;
    const auto ia = a.indices.begin() + static_cast<long>(x.firstIndex);
    return std::equal(ia, ia + static_cast<long>(x.indexCount),
                      b.indices.begin() + static_cast<long>(y.firstIndex));
}

bool SameRect(const ScreenRect& a, const ScreenRect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

}  // namespace

bool ChangedArea(const Frame& now, const Frame& last, int width, int height, ScreenRect& area) {
    if (now.commands.size() != last.commands.size())
        return false;
    Box box;
    for (size_t i = 0; i < now.commands.size(); ++i) {
        const Command& x = now.commands[i];
        const Command& y = last.commands[i];
        if (x.kind != y.kind)
            return false;
        switch (x.kind) {
            case Command::Kind::Clear:
                // A clear is not tied to any vertices, so there is no box to grow for a new
                // colour.
                if (!(x.color == y.color))
                    return false;
                break;
            case Command::Kind::Clip:
                // A clip bears on the draws that follow it, including ones that are themselves
                // identical in both frames.
                if (!SameRect(x.rect, y.rect))
                    return false;
                break;
            case Command::Kind::NoClip:
                break;
            case Command::Kind::Draw:
                if (!SameDraw(now, x, last, y)) {
                    // The new place must be painted and the old one uncovered: a sprite that moved
                    // from x = 10 to x = 200 needs both. Clips are ignored here, which can only
                    // make the area larger.
                    AddDraw(now, x, box);
                    AddDraw(last, y, box);
                }
                break;
        }
    }
    // A pixel's worth of margin on every side for rounding at a window's scale.
    constexpr float kMargin = 2;
    // For x from 10.4 to 20.2 the margin gives 8.4 and 22.2, rounded out to 8 and 23, so the width
    // is 15. An empty box gives a zero-sized area with a true result, meaning that nothing
    // changed.
    const float x0 = box.empty() ? 0 : std::max(0.f, std::floor(box.minX - kMargin));
    const float y0 = box.empty() ? 0 : std::max(0.f, std::floor(box.minY - kMargin));
    const float x1 =
        box.empty() ? 0 : std::min(static_cast<float>(width), std::ceil(box.maxX + kMargin));
    const float y1 =
        box.empty() ? 0 : std::min(static_cast<float>(height), std::ceil(box.maxY + kMargin));
    // The outer max keeps the size at zero when the box lies wholly off the screen and the clamped
    // edges cross.
    area = {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
    return true;
}

}  // namespace engine
