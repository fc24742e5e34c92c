#pragma once

#include <vector>

#include "engine/render/render_device.h"

namespace engine {

class Picture;

/// Gathers the interface's triangles in screen pixels and sends them to the device in as
/// few calls as the pictures and clips allow: consecutive shapes with the same picture and
/// clip go out together. The buffers are kept between frames.
class UiPainter {
public:
    void Begin(RenderDevice& device);
    /// Sends what is gathered and lets go of the device.
    void End();

    /// Everything appended after this uses `picture` (null: plain colour).
    void UsePicture(Picture* picture);
    /// Restricts what follows to `clip` (null: the whole screen).
    void UseClip(const ScreenRect* clip);

    std::vector<Vertex2D>& vertices() { return vertices_; }
    std::vector<int>& indices() { return indices_; }

    /// Draw calls sent since Begin (benchmarks watch it).
    int drawCalls() const { return drawCalls_; }

private:
    void Flush();

    RenderDevice* device_ = nullptr;
    Picture* picture_ = nullptr;
    bool clipped_ = false;
    ScreenRect clip_;
    std::vector<Vertex2D> vertices_;
    std::vector<int> indices_;
    int drawCalls_ = 0;
};

}  // namespace engine
