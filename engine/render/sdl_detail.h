#pragma once

#include <cstdint>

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
    uint64_t serial = 0;             ///< unique per picture made in this run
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

    // A frame recorded between BeginFrame and EndFrame, drawn only when it differs from the
    // one drawn last.
    struct Command {
        enum class Kind : uint8_t { Clear, Draw, Clip, NoClip } kind;
        Picture* picture = nullptr;
        uint64_t pictureSerial = 0;
        Color color;
        ScreenRect rect;
        size_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
        bool newPixels = false;  ///< the picture had pixels not yet uploaded
        bool operator==(const Command& o) const {
            return kind == o.kind && picture == o.picture && pictureSerial == o.pictureSerial &&
                   color == o.color && rect.x == o.rect.x && rect.y == o.rect.y &&
                   rect.width == o.rect.width && rect.height == o.rect.height &&
                   firstVertex == o.firstVertex && vertexCount == o.vertexCount &&
                   firstIndex == o.firstIndex && indexCount == o.indexCount;
        }
    };
    struct Frame {
        std::vector<Command> commands;
        std::vector<Vertex2D> vertices;
        std::vector<int> indices;
        bool changedPicture = false;  ///< a picture drawn had pixels not yet uploaded
        int outputWidth = 0, outputHeight = 0;
        void Reset() {
            commands.clear();
            vertices.clear();
            indices.clear();
            changedPicture = false;
        }
    };
    bool recording = false;
    bool drawnOnce = false;
    Frame current, previous;
    /// The recorded frames draw here, the whole output kept from one frame to the next, so
    /// a frame redraws only where it changed and then copies the lot to the output. Null
    /// where the renderer has no such target (each frame is then drawn whole).
    SDL_Texture* canvas = nullptr;
    int canvasWidth = 0, canvasHeight = 0;
    bool canvasFresh = false;  ///< made since the last frame: nothing on it yet
    /// Makes the canvas for an output of this size (again when the size changed); false
    /// when the renderer cannot draw into one.
    bool PrepareCanvas(int outputWidth, int outputHeight);
    ~Impl();
};

}  // namespace engine
