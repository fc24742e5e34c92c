/*
 * Keeps each image as an ARGB8888 surface in memory and makes an SDL texture from it when it is
 * first drawn. Decode, FromPixels and Blank supply the surface, which the size and pixel readers
 * use without a null check. TextureFor then creates, refreshes or reuses the texture, guided by
 * the dirty flag and by a generation number shared with RenderDevice.
 */
#include "engine/render/picture.h"

#include <SDL_image.h>

#include <mutex>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/render/sdl_detail.h"

namespace engine {

// RenderDevice raises this when it adopts a renderer and again when it destroys one. A texture
// with another generation is a dangling pointer and must be neither drawn nor destroyed.
unsigned gLiveRendererGeneration = 0;

Picture::Impl::~Impl() {
    if (texture && textureGeneration == gLiveRendererGeneration)
        SDL_DestroyTexture(texture);
    if (surface)
        SDL_FreeSurface(surface);
}

// Returns null when the texture cannot be made. Each later draw tries again, but the warning is
// logged once per picture.
SDL_Texture* Picture::Impl::TextureFor(SDL_Renderer* r) {
    if (texture && textureGeneration != gLiveRendererGeneration) {
        // Made for a renderer that is gone; that renderer freed it already.
        texture = nullptr;
    }
    if (!texture) {
        texture = SDL_CreateTextureFromSurface(r, surface);
        if (!texture) {
            if (!warned) {
                warned = true;
                LogWarning(std::string("a picture cannot become a texture (it draws blank): ") +
                           SDL_GetError());
            }
            return nullptr;
        }
        // Textured geometry blends by the texture's own mode, not by the renderer's draw mode, so
        // it is set here.
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        textureGeneration = gLiveRendererGeneration;
        // The new texture already holds the current pixels, so a pending change needs no second
        // upload.
        dirty = false;
    } else if (dirty) {
        SDL_UpdateTexture(texture, nullptr, surface->pixels, surface->pitch);
        dirty = false;
    }
    return texture;
}

// Serials start at 1, leaving 0 for recorded draws that have no picture.
Picture::Picture() : impl_(std::make_unique<Impl>()) {
    static uint64_t serials = 0;
    impl_->serial = ++serials;  // a later picture at a freed one's address is told apart
}
Picture::~Picture() = default;

namespace {

// The suffix test is case-sensitive, so "icon.SVG" is recognised by its content alone. Only the
// first 256 bytes are searched, which spares large binary images a full scan.
bool LooksLikeSvg(const std::string& bytes, std::string_view name) {
    if (name.size() >= 4 && name.substr(name.size() - 4) == ".svg")
        return true;
    const auto head = bytes.substr(0, 256);
    return head.find("<svg") != std::string::npos;
}

// Takes ownership of `raw` and frees it whether or not the conversion works. One fixed format lets
// PixelAt and FromPixels treat each pixel as a uint32_t.
std::shared_ptr<Picture> Adopt(SDL_Surface* raw, std::string_view name) {
    if (!raw)
        throw std::runtime_error("cannot decode picture " + std::string(name) + ": " +
                                 IMG_GetError());
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    if (!converted)
        throw std::runtime_error("cannot convert picture " + std::string(name) + ": " +
                                 SDL_GetError());
    auto p = std::make_shared<Picture>();
    p->impl().surface = converted;
    return p;
}

}  // namespace

std::shared_ptr<Picture> Picture::Decode(const std::string& bytes, std::string_view name,
                                         int svgWidth, int svgHeight) {
    // SDL_image starts its decoders on first use without a lock of its own.
    static std::mutex decoding;
    std::lock_guard lock(decoding);
    // The stream reads straight from `bytes` without copying, so it must be closed before they go
    // away.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw)
        throw std::runtime_error("cannot read picture " + std::string(name));
    SDL_Surface* s = nullptr;
    if (LooksLikeSvg(bytes, name)) {
        s = (svgWidth > 0 && svgHeight > 0) ? IMG_LoadSizedSVG_RW(rw, svgWidth, svgHeight)
                                            : IMG_LoadSVG_RW(rw);
    } else {
        // The 0 leaves the stream open, so the single close below serves every branch.
        s = IMG_Load_RW(rw, 0);
    }
    SDL_RWclose(rw);
    return Adopt(s, name);
}

std::shared_ptr<Picture> Picture::FromPixels(int width, int height, const uint32_t* argb) {
    auto p = Blank(width, height);
    SDL_Surface* s = p->impl().surface;
    for (int y = 0; y < height; ++y) {
        // Rows are stepped by pitch, in bytes, because SDL may pad them. The input has no padding:
        // at width 3, pixel (1, 2) is argb[7].
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < width; ++x)
            row[x] = argb[y * width + x];
    }
    return p;
}

std::shared_ptr<Picture> Picture::Blank(int width, int height) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s)
        throw std::runtime_error(std::string("cannot make a picture: ") + SDL_GetError());
    SDL_FillRect(s, nullptr, 0);
    auto p = std::make_shared<Picture>();
    p->impl().surface = s;
    return p;
}

int Picture::width() const {
    return impl_->surface->w;
}
int Picture::height() const {
    return impl_->surface->h;
}

// Outside the picture this gives 0, the same value as a fully transparent black pixel.
uint32_t Picture::PixelAt(int x, int y) const {
    SDL_Surface* s = impl_->surface;
    if (x < 0 || y < 0 || x >= s->w || y >= s->h)
        return 0;
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                             y * s->pitch)[x];
}

// The flag also makes RenderDevice::EndFrame redraw a frame whose commands are otherwise
// unchanged. TextureFor clears it at the next real draw.
void Picture::MarkChanged() {
    impl_->dirty = true;
}

}  // namespace engine
