#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

/// A decoded picture (PNG or rasterised SVG) kept in memory; its GPU texture is made on the
/// first draw. Pixel (0, 0) is the top-left corner of the image.
class Picture {
public:
    struct Impl;
    Picture();
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    /// Decodes PNG or SVG bytes; an SVG is rasterised at (svgWidth × svgHeight) when both are
    /// positive, else at its own size. Throws std::runtime_error naming `name`.
    static std::shared_ptr<Picture> Decode(const std::string& bytes, std::string_view name,
                                           int svgWidth = 0, int svgHeight = 0);
    /// A picture of one colour per pixel, 0xAARRGGBB, row by row from the top.
    static std::shared_ptr<Picture> FromPixels(int width, int height, const uint32_t* argb);
    /// A transparent picture, for atlases that are filled later.
    static std::shared_ptr<Picture> Blank(int width, int height);

    int width() const;
    int height() const;
    /// 0xAARRGGBB at (x, y) from the top-left.
    uint32_t PixelAt(int x, int y) const;
    /// Tells the drawing side to upload the pixels again.
    void MarkChanged();

    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
