#pragma once

// Private to engine/render: the SDL side of pictures and the drawing device. Never include this
// from a public header.

#include <SDL.h>

#include <vector>

#include "engine/render/picture.h"
#include "engine/render/render_device.h"

namespace engine {

struct Picture::Impl {
    SDL_Surface* surface = nullptr;  ///< decoded pixels, ARGB8888
    SDL_Texture* texture = nullptr;
    unsigned textureGeneration = 0;  ///< the renderer the texture belongs to
    bool dirty = true;               ///< the surface changed since the texture was made
    bool warned = false;             ///< a failed upload was reported
    ~Impl();
    SDL_Texture* TextureFor(SDL_Renderer* r);
};

/// Each drawing device made or destroyed moves this on; textures of an older generation were
/// freed with their renderer. One device draws at a time.
extern unsigned gLiveRendererGeneration;

struct RenderDevice::Impl {
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;  ///< the offscreen target, when there is no window
    int width = 0;                   ///< logical size the positions refer to
    int height = 0;
    /// A window's picture in its output (pixels) and the scale to it; an offscreen target
    /// draws 1:1 and has none.
    bool letterboxed = false;
    SDL_Rect viewport{};
    float scale = 1;
    /// Hands the picture rectangle and scale to SDL (again after SDL reset them on a resize).
    void ApplyViewport() const {
        if (!renderer || !letterboxed)
            return;
        // SDL takes the viewport in scaled units: set it unscaled, then the scale.
        SDL_RenderSetScale(renderer, 1, 1);
        SDL_RenderSetViewport(renderer, &viewport);
        SDL_RenderSetScale(renderer, scale, scale);
    }
    std::vector<SDL_Vertex> scratch;
    std::vector<int> scratchIndices;  ///< textured triangles after splitting
    std::vector<int> splitStack;
    ~Impl();
};

}  // namespace engine
