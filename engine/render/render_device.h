#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/vec2.h"

struct SDL_Renderer;

namespace engine {

class Picture;

/// One corner of a drawn triangle: a position in screen pixels (from the bottom-left, y up),
/// a colour that multiplies the picture, and picture coordinates (0..1, v down the image).
struct Vertex2D {
    Vec2 position;
    Color color;
    Vec2 uv;
};

/// A rectangle in screen pixels from the bottom-left.
struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool Contains(Vec2 p) const {
        return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height;
    }
};

/// The drawing target of one frame: triangles with an optional picture, and a clip rectangle.
/// Positions are pixels of the logical screen; a window scales them to its size, with bars
/// where its aspect differs. One device draws at a time (pictures keep one texture each).
class RenderDevice {
public:
    struct Impl;
    /// A device with no target: it draws nothing (use CreateOffscreen or a Window).
    RenderDevice();
    ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    /// Draws into memory with SDL's software renderer; needs no video driver.
    /// Throws std::runtime_error when SDL cannot make the surface or renderer.
    static std::unique_ptr<RenderDevice> CreateOffscreen(int width, int height);
    /// Draws with `renderer` (owned from now on) at a logical size of width × height.
    static std::unique_ptr<RenderDevice> Adopt(SDL_Renderer* renderer, int width, int height);

    bool isOpen() const;
    /// The logical screen size the positions refer to.
    int width() const;
    int height() const;

    void Clear(Color color);
    /// Triangles from `indices` (three per triangle) into `vertices`; no picture draws plain
    /// colour. Picture coordinates must lie within 0..1 (use AppendWrapped for repeats).
    void DrawTriangles(Picture* picture, std::span<const Vertex2D> vertices,
                       std::span<const int> indices);
    /// Restricts drawing to `rect` until cleared with nullptr.
    void SetClip(const ScreenRect* rect);

    /// Colour of the drawn pixel at (x, y) of the logical screen from the bottom-left, read
    /// back from the target (offscreen devices; a window reads its scaled output).
    Color ReadPixel(int x, int y);
    /// Writes what has been drawn this frame to a PNG file (a window: its whole output,
    /// bars included). Throws std::runtime_error naming the file when it cannot.
    void SavePng(const std::string& path);
    /// Records what is drawn until EndFrame instead of drawing it.
    void BeginFrame();
    /// Draws the recorded frame, unless it is exactly the frame drawn last (same commands,
    /// triangles, pictures and output size) and `force` is false: then the target keeps
    /// the last picture and nothing is drawn. True when it drew.
    bool EndFrame(bool force);
    /// Shows the frame (windows); offscreen devices keep their pixels.
    void Present();

    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

/// Appends a triangle whose picture coordinates may leave 0..1: it is cut along every whole
/// coordinate so that each piece shows the picture once, mapped into `uvMin`..`uvMax` (the
/// sprite's part of its picture). Repeating pictures (tiles, ropes, ground fills) use it.
void AppendWrapped(const Vertex2D& a, const Vertex2D& b, const Vertex2D& c, Vec2 uvMin, Vec2 uvMax,
                   std::vector<Vertex2D>& vertices, std::vector<int>& indices);

/// Appends a quad a-b-c-d (in order around it) as two triangles.
void AppendQuad(const Vertex2D& a, const Vertex2D& b, const Vertex2D& c, const Vertex2D& d,
                std::vector<Vertex2D>& vertices, std::vector<int>& indices);

}  // namespace engine
