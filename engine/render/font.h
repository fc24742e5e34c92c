#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/subsystem.h"
#include "engine/core/vec2.h"

namespace engine {

class Picture;

/// Where one glyph sits relative to the pen on the baseline (pixels, y up) and where its
/// pixels lie in the font's atlas.
struct GlyphInfo {
    float advance = 0;
    int page = -1;  ///< atlas page; -1 draws nothing (spaces, missing glyphs)
    Vec2 min;       ///< bottom-left of the glyph's quad from the pen
    Vec2 max;       ///< top-right
    Vec2 uvMin;     ///< atlas coordinates of the quad's top-left
    Vec2 uvMax;     ///< and bottom-right
};

/// One face at one pixel size. Glyphs are rasterised (white, with alpha) into atlas pages
/// the first time they are asked for and kept, so a text drawn again costs no rasterising.
class Font {
public:
    struct Impl;
    explicit Font(std::unique_ptr<Impl> impl);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    int pixelSize() const;
    /// Pixels from the baseline up to the top of the tallest glyph, and down (negative).
    float ascent() const;
    float descent() const;
    /// Distance between two baselines, pixels.
    float lineSkip() const;

    /// The glyph of `codepoint`, rasterised on first use.
    const GlyphInfo& Glyph(char32_t codepoint);
    /// Extra advance between two glyphs (pixels, usually zero or negative).
    float Kerning(char32_t left, char32_t right);

    int pageCount() const;
    Picture* Page(int index) const;
    /// Glyphs rasterised so far (benchmarks and tests watch it stay flat).
    size_t rasterisedCount() const;

private:
    std::unique_ptr<Impl> impl_;
};

/// The fonts in use: a face file read once, one Font per (file, face, pixel size).
/// The default face is the Korean face of Noto Sans CJK, which draws Korean, Japanese,
/// Chinese and Latin.
class FontLibrary : public Subsystem {
public:
    static constexpr const char* kDefaultFile =
        "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
    static constexpr int kDefaultFace = 1;
    /// Pixel sizes outside this range are clamped.
    static constexpr int kMinPixelSize = 4;
    static constexpr int kMaxPixelSize = 400;

    FontLibrary();
    ~FontLibrary() override;

    /// The default face at `pixelSize`. Throws std::runtime_error naming the file when it
    /// cannot be opened.
    Font& Get(int pixelSize);
    Font& Get(const std::string& file, int face, int pixelSize);

    struct FileData;  ///< a face file's bytes, shared by its fonts

private:
    std::unordered_map<std::string, std::shared_ptr<FileData>> files_;
    std::unordered_map<std::string, std::unique_ptr<Font>> fonts_;
    bool ttfStarted_ = false;
};

}  // namespace engine
