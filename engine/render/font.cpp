/*
 * Turns code points into glyph quads backed by atlas pages, and keeps the opened faces for reuse.
 * FontLibrary::Get() finds or opens a font by file, face and size; Font::Glyph() then rasterises a
 * glyph on its first request, crops it to its ink, places it on the last page and caches its
 * metrics. Fonts share a file's bytes, which must outlive each TTF_Font reading from them.
 * Starting and stopping SDL_ttf and opening and closing faces go through one process-wide mutex.
 */
#include "engine/render/font.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <mutex>
#include <stdexcept>

#include "engine/render/sdl_detail.h"

namespace engine {

namespace {
constexpr int kPageSize = 1024;
constexpr int kPadding = 1;  // keeps neighbours out of each glyph's filtered edge

// SDL_ttf keeps one FreeType library for the process: starting and stopping it, and opening
// and closing faces in it, must not overlap when Runtimes run on several threads.
std::mutex& TtfMutex() {
    static std::mutex m;
    return m;
}
}  // namespace

struct FontLibrary::FileData {
    std::string bytes;
};

struct Font::Impl {
    std::shared_ptr<FontLibrary::FileData> file;  // TTF reads from these bytes lazily
    TTF_Font* font = nullptr;
    int pixelSize = 0;
    std::unordered_map<char32_t, GlyphInfo> glyphs;
    std::vector<std::shared_ptr<Picture>> pages;
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
    size_t rasterised = 0;

    // The body runs before the members are destroyed, so the face closes while the file bytes it
    // reads from still exist.
    ~Impl() {
        if (font) {
            std::lock_guard lock(TtfMutex());
            TTF_CloseFont(font);
        }
    }

    // Finds room for a w×h box on the current page, starting a new shelf or page as needed.
    void Place(int w, int h, int& page, int& x, int& y) {
        // Shelves fill left to right and stack by the height of their tallest glyph. A 10×12 glyph
        // first on a page lands at (1, 1) and moves shelfX to 12; if nothing taller joins that
        // shelf, the next one starts at y = 1 + 12 + 1 = 14.
        if (pages.empty() || shelfX + w + kPadding > kPageSize) {
            shelfX = kPadding;
            shelfY += shelfHeight + kPadding;
            shelfHeight = 0;
        }
        // Checked after the shelf step because a new shelf may not fit in height. The first call
        // also comes here, and the reset replaces whatever the step above computed. Earlier pages
        // are not searched for gaps.
        if (pages.empty() || shelfY + h + kPadding > kPageSize) {
            pages.push_back(Picture::Blank(kPageSize, kPageSize));
            shelfX = shelfY = kPadding;
            shelfHeight = 0;
        }
        page = static_cast<int>(pages.size()) - 1;
        x = shelfX;
        y = shelfY;
        shelfX += w + kPadding;
        shelfHeight = std::max(shelfHeight, h);
    }

    GlyphInfo Rasterise(char32_t cp) {
        GlyphInfo g;
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        if (TTF_GlyphMetrics32(font, cp, &minx, &maxx, &miny, &maxy, &advance) != 0)
            return g;  // not in the face: draws as nothing
        // Set before rendering, so a glyph that yields no surface or no ink still moves the pen.
        g.advance = static_cast<float>(advance);
        SDL_Surface* s = TTF_RenderGlyph32_Blended(font, cp, SDL_Color{255, 255, 255, 255});
        if (!s)
            return g;
        ++rasterised;
        // The glyph's cell starts at the pen (or its negative left bearing) with the baseline
        // at the ascent; crop it to the pixels that carry ink.
        int x0 = s->w, x1 = -1, y0 = s->h, y1 = -1;
        // The bounds start inverted, so the first inked pixel sets all four, and x1 stays -1 when
        // there is none. Rows are found by pitch in bytes, since a surface row may be padded
        // beyond its width.
        for (int y = 0; y < s->h; ++y) {
            auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                          y * s->pitch);
            for (int x = 0; x < s->w; ++x)
                if (row[x] >> 24) {
                    // The test above reads the top byte of the ARGB pixel, its alpha, so even
                    // faint antialiased edges count as ink.
                    x0 = std::min(x0, x), x1 = std::max(x1, x);
                    y0 = std::min(y0, y), y1 = std::max(y1, y);
                }
        }
        // A blank glyph such as a space takes no atlas room: page stays -1 and only the advance is
        // returned.
        if (x1 < 0) {
            SDL_FreeSurface(s);
            return g;
        }
        const int w = x1 - x0 + 1, h = y1 - y0 + 1;
        if (w + 2 * kPadding > kPageSize || h + 2 * kPadding > kPageSize) {
            SDL_FreeSurface(s);
            return g;  // larger than a page: only at absurd sizes, which are clamped
        }
        int page = 0, ax = 0, ay = 0;
        Place(w, h, page, ax, ay);
        SDL_Surface* dst = pages[static_cast<size_t>(page)]->impl().surface;
        // Copies colour and alpha unchanged; blending would mix the glyph's soft edges with what
        // the page holds and darken them.
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
        SDL_Rect from{x0, y0, w, h};
        SDL_Rect to{ax, ay, w, h};
        SDL_BlitSurface(s, &from, dst, &to);
        SDL_FreeSurface(s);
        pages[static_cast<size_t>(page)]->MarkChanged();

        const float ascent = static_cast<float>(TTF_FontAscent(font));
        // With minx = 3 the cell starts at the pen and the ink at x0 = 3, giving 3; with minx = -2
        // the cell starts 2 pixels left of the pen, so ink at x0 = 0 gives -2.
        const float left = static_cast<float>(std::min(0, minx) + x0);
        g.page = page;
        // Surface rows run down while the quad runs up from the baseline. With an ascent of 20 and
        // ink in rows 5 to 19, min.y is 20 - 20 = 0 and max.y is 20 - 5 = 15. The +1 takes in the
        // whole last row.
        g.min = {left, ascent - static_cast<float>(y1 + 1)};
        g.max = {left + static_cast<float>(w), ascent - static_cast<float>(y0)};
        g.uvMin = {static_cast<float>(ax) / kPageSize, static_cast<float>(ay) / kPageSize};
        g.uvMax = {static_cast<float>(ax + w) / kPageSize, static_cast<float>(ay + h) / kPageSize};
        return g;
    }
};

Font::Font(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Font::~Font() = default;

int Font::pixelSize() const {
    return impl_->pixelSize;
}
float Font::ascent() const {
    return static_cast<float>(TTF_FontAscent(impl_->font));
}
float Font::descent() const {
    return static_cast<float>(TTF_FontDescent(impl_->font));
}
float Font::lineSkip() const {
    return static_cast<float>(TTF_FontLineSkip(impl_->font));
}

const GlyphInfo& Font::Glyph(char32_t codepoint) {
    auto it = impl_->glyphs.find(codepoint);
    if (it != impl_->glyphs.end())
        return it->second;
    // Failed and blank glyphs are cached too, so they are not tried again. References into an
    // unordered_map survive later insertions, so a returned glyph stays valid as the cache grows.
    return impl_->glyphs.emplace(codepoint, impl_->Rasterise(codepoint)).first->second;
}

float Font::Kerning(char32_t left, char32_t right) {
    return static_cast<float>(TTF_GetFontKerningSizeGlyphs32(impl_->font, left, right));
}

int Font::pageCount() const {
    return static_cast<int>(impl_->pages.size());
}
Picture* Font::Page(int index) const {
    return index >= 0 && index < pageCount() ? impl_->pages[static_cast<size_t>(index)].get()
                                             : nullptr;
}
size_t Font::rasterisedCount() const {
    return impl_->rasterised;
}

FontLibrary::FontLibrary() = default;

FontLibrary::~FontLibrary() {
    // Fonts must close before TTF_Quit(), and before the lock is taken here, because each Impl
    // destructor locks the same non-recursive mutex.
    fonts_.clear();
    if (ttfStarted_) {
        std::lock_guard lock(TtfMutex());
        TTF_Quit();
    }
}

Font& FontLibrary::Get(int pixelSize) {
    return Get(kDefaultFile, kDefaultFace, pixelSize);
}

Font& FontLibrary::Get(const std::string& file, int face, int pixelSize) {
    // Clamped before the key is built, so sizes 1 and 4 share one font.
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    const std::string key = file + "#" + std::to_string(face) + "@" + std::to_string(pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end())
        return *it->second;
    std::unique_lock lock(TtfMutex());
    if (!ttfStarted_) {
        if (TTF_Init() != 0)
            throw std::runtime_error(std::string("cannot start the font rasteriser: ") +
                                     TTF_GetError());
        ttfStarted_ = true;
    }
    // A file that fails to open leaves a null entry here, which makes the next request try again.
    std::shared_ptr<FileData>& data = files_[file];
    if (!data) {
        std::ifstream in(file, std::ios::binary);
        if (!in)
            throw std::runtime_error("cannot open font file " + file +
                                     " (is fonts-noto-cjk installed?)");
        auto d = std::make_shared<FileData>();
        d->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        data = std::move(d);
    }
    // This wraps the bytes without copying them, which is why the Impl also holds the FileData.
    // The 1 in the next call hands the stream to SDL_ttf to close, also on failure.
    SDL_RWops* rw = SDL_RWFromConstMem(data->bytes.data(), static_cast<int>(data->bytes.size()));
    TTF_Font* f = rw ? TTF_OpenFontIndexRW(rw, 1, pixelSize, face) : nullptr;
    if (!f)
        throw std::runtime_error("cannot open face " + std::to_string(face) + " of font file " +
                                 file + ": " + TTF_GetError());
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    // Released before an Impl owns the face: were it destroyed by an exception from here on, its
    // destructor would need this mutex.
    lock.unlock();
    auto impl = std::make_unique<Font::Impl>();
    impl->file = data;
    impl->font = f;
    impl->pixelSize = pixelSize;
    return *fonts_.emplace(key, std::make_unique<Font>(std::move(impl))).first->second;
}

}  // namespace engine
