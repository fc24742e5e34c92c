#include "engine/render/render_device.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include <SDL_image.h>

#include "engine/render/frame_change.h"
#include "engine/render/sdl_detail.h"

namespace engine {

RenderDevice::Impl::~Impl() {
    if (renderer) {
        SDL_DestroyRenderer(renderer);  // frees every texture made for it
        ++gLiveRendererGeneration;
    }
    if (surface)
        SDL_FreeSurface(surface);
}

RenderDevice::RenderDevice() : impl_(std::make_unique<Impl>()) {}
RenderDevice::~RenderDevice() = default;

std::unique_ptr<RenderDevice> RenderDevice::CreateOffscreen(int width, int height) {
    if (width <= 0 || height <= 0)
        throw std::runtime_error("an offscreen target needs a positive size, got " +
                                 std::to_string(width) + "x" + std::to_string(height));
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s)
        throw std::runtime_error(std::string("cannot make an offscreen picture: ") +
                                 SDL_GetError());
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    if (!r) {
        SDL_FreeSurface(s);
        throw std::runtime_error(std::string("cannot make the software renderer: ") +
                                 SDL_GetError());
    }
    auto d = Adopt(r, width, height);
    d->impl_->surface = s;
    return d;
}

std::unique_ptr<RenderDevice> RenderDevice::Adopt(SDL_Renderer* renderer, int width, int height) {
    auto d = std::make_unique<RenderDevice>();
    d->impl_->renderer = renderer;
    d->impl_->width = width;
    d->impl_->height = height;
    ++gLiveRendererGeneration;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    return d;
}

bool RenderDevice::isOpen() const {
    return impl_->renderer != nullptr;
}

int RenderDevice::width() const {
    return impl_->width;
}
int RenderDevice::height() const {
    return impl_->height;
}

namespace {
Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f);
}
}  // namespace

void RenderDevice::Clear(Color c) {
    SDL_Renderer* r = impl_->renderer;
    if (!r)
        return;
    if (impl_->recording) {
        Impl::Command cmd{Impl::Command::Kind::Clear};
        cmd.color = c;
        impl_->current.commands.push_back(cmd);
        return;
    }
    if (impl_->surface) {
        SDL_SetRenderDrawColor(r, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
        SDL_RenderClear(r);
        return;
    }
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(r, &outW, &outH);
    if (!impl_->letterboxed || (impl_->viewport.x == 0 && impl_->viewport.y == 0 &&
                                impl_->viewport.w == outW && impl_->viewport.h == outH)) {
        // No bars: one clear, with no second pass over every pixel.
        SDL_SetRenderDrawColor(r, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
        SDL_RenderClear(r);
        return;
    }
    // A window's bars stay black: clearing covers the whole window, the fill only the picture.
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
    SDL_RenderFillRect(r, nullptr);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
}

namespace {

// Longest screen edge, in pixels, of a textured triangle handed to SDL.
constexpr float kMaxTexturedEdge = 256;

float EdgeSquared(const SDL_Vertex& a, const SDL_Vertex& b) {
    const float dx = a.position.x - b.position.x, dy = a.position.y - b.position.y;
    return dx * dx + dy * dy;
}

// The point with weights (wa, wb, wc) of a triangle. Each sum is formed so that a point on a
// shared edge comes out bit for bit the same from both triangles (no hairline gaps).
SDL_Vertex Blend(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, float wa, float wb,
                 float wc) {
    auto mix = [&](float x, float y, float z) { return (wa * x + wb * y) + wc * z; };
    auto mix8 = [&](Uint8 x, Uint8 y, Uint8 z) {
        return static_cast<Uint8>(std::clamp(mix(x, y, z) + 0.5f, 0.f, 255.f));
    };
    SDL_Vertex v;
    v.position = {mix(a.position.x, b.position.x, c.position.x),
                  mix(a.position.y, b.position.y, c.position.y)};
    v.color = {mix8(a.color.r, b.color.r, c.color.r), mix8(a.color.g, b.color.g, c.color.g),
               mix8(a.color.b, b.color.b, c.color.b), mix8(a.color.a, b.color.a, c.color.a)};
    v.tex_coord = {mix(a.tex_coord.x, b.tex_coord.x, c.tex_coord.x),
                   mix(a.tex_coord.y, b.tex_coord.y, c.tex_coord.y)};
    return v;
}

// Pieces an edge of this screen length is cut into: from the edge alone, so both triangles
// beside it agree.
int EdgePieces(const SDL_Vertex& a, const SDL_Vertex& b) {
    const float length = std::sqrt(EdgeSquared(a, b));
    // Clamped before the conversion: an edge far off the screen must not overflow it.
    const float pieces = std::ceil(length / kMaxTexturedEdge);
    return pieces >= 1 ? static_cast<int>(std::min(pieces, 16.0f)) : 1;
}

bool Before(const SDL_Vertex& a, const SDL_Vertex& b) {
    if (a.position.x != b.position.x)
        return a.position.x < b.position.x;
    if (a.position.y != b.position.y)
        return a.position.y < b.position.y;
    if (a.tex_coord.x != b.tex_coord.x)
        return a.tex_coord.x < b.tex_coord.x;
    return a.tex_coord.y < b.tex_coord.y;
}

// The point m/k of the way along an edge, computed from the edge's ends in one fixed order, so
// the triangles on either side get it bit for bit the same.
SDL_Vertex EdgePoint(const SDL_Vertex& a, const SDL_Vertex& b, int m, int k) {
    if (Before(b, a))
        return EdgePoint(b, a, k - m, k);
    const float w = static_cast<float>(m) / static_cast<float>(k);
    return Blend(a, b, b, 1.f - w, w, 0.f);
}

// Cuts every triangle whose longest edge exceeds the limit into an n × n grid of smaller ones
// (n from that edge), appending the new corners to `vertices` and every triangle to `out`.
// The corners on an edge are moved to that edge's own cut points (which depend on the edge
// alone), so a neighbour cut into a coarser or finer grid meets it without a T-junction; the
// grid triangles this flattens onto the edge draw nothing.
void SplitLargeTriangles(std::vector<SDL_Vertex>& vertices, std::span<const int> indices,
                         std::vector<int>& out, std::vector<int>& grid) {
    out.clear();
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        const int ia = indices[t], ib = indices[t + 1], ic = indices[t + 2];
        const SDL_Vertex a = vertices[ia], b = vertices[ib], c = vertices[ic];
        const int kab = EdgePieces(a, b), kbc = EdgePieces(b, c), kca = EdgePieces(c, a);
        const int n = std::max({kab, kbc, kca});
        if (n == 1) {
            out.insert(out.end(), {ia, ib, ic});
            continue;
        }
        // grid[(i, j)] for i + j <= n: the corner at weights ((n-i-j)/n, i/n, j/n).
        grid.clear();
        auto at = [&](int i, int j) { return grid[static_cast<size_t>(i * (n + 1) + j)]; };
        grid.resize(static_cast<size_t>((n + 1) * (n + 1)), -1);
        // The cut point nearest to step s of n on an edge cut into k pieces.
        auto snap = [n](int s, int k) { return (s * k * 2 + n) / (2 * n); };
        auto add = [&](const SDL_Vertex& v) {
            vertices.push_back(v);
            return static_cast<int>(vertices.size()) - 1;
        };
        for (int i = 0; i <= n; ++i) {
            for (int j = 0; i + j <= n; ++j) {
                int& slot = grid[static_cast<size_t>(i * (n + 1) + j)];
                if (i == 0 && j == 0) {
                    slot = ia;
                } else if (i == n) {
                    slot = ib;
                } else if (j == n) {
                    slot = ic;
                } else if (j == 0) {
                    const int m = snap(i, kab);
                    slot = m == 0 ? ia : m == kab ? ib : add(EdgePoint(a, b, m, kab));
                } else if (i == 0) {
                    const int m = snap(j, kca);
                    slot = m == 0 ? ia : m == kca ? ic : add(EdgePoint(c, a, kca - m, kca));
                } else if (i + j == n) {
                    const int m = snap(j, kbc);
                    slot = m == 0 ? ib : m == kbc ? ic : add(EdgePoint(b, c, m, kbc));
                } else {
                    const float fn = static_cast<float>(n);
                    slot = add(Blend(a, b, c, static_cast<float>(n - i - j) / fn,
                                     static_cast<float>(i) / fn, static_cast<float>(j) / fn));
                }
            }
        }
        for (int i = 0; i < n; ++i) {
            for (int j = 0; i + j < n; ++j) {
                out.insert(out.end(), {at(i, j), at(i + 1, j), at(i, j + 1)});
                if (i + j < n - 1)
                    out.insert(out.end(), {at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)});
            }
        }
    }
}

}  // namespace

void RenderDevice::DrawTriangles(Picture* picture, std::span<const Vertex2D> vertices,
                                 std::span<const int> indices) {
    if (vertices.empty() || indices.empty() || !impl_->renderer)
        return;
    // Every draw blends, so triangles with no opacity anywhere change no pixel: leaving them
    // out saves their fill (an invisible full-screen touch area costs as much as a picture)
    // and keeps a frame that only differs by them from counting as changed.
    if (std::all_of(vertices.begin(), vertices.end(),
                    [](const Vertex2D& v) { return ToByte(v.color.a) == 0; }))
        return;
    if (impl_->recording) {
        Impl::Frame& f = impl_->current;
        Impl::Command cmd{Impl::Command::Kind::Draw};
        cmd.picture = picture;
        cmd.pictureSerial = picture ? picture->impl().serial : 0;
        cmd.firstVertex = f.vertices.size();
        cmd.vertexCount = vertices.size();
        cmd.firstIndex = f.indices.size();
        cmd.indexCount = indices.size();
        f.vertices.insert(f.vertices.end(), vertices.begin(), vertices.end());
        f.indices.insert(f.indices.end(), indices.begin(), indices.end());
        cmd.newPixels = picture && picture->impl().dirty;
        f.changedPicture = f.changedPicture || cmd.newPixels;
        f.commands.push_back(cmd);
        return;
    }
    auto& out = impl_->scratch;
    out.resize(vertices.size());
    const float h = static_cast<float>(impl_->height);
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vertex2D& v = vertices[i];
        out[i].position = {v.position.x, h - v.position.y};
        out[i].color = {ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)};
        out[i].tex_coord = {v.uv.x, v.uv.y};
    }
    SDL_Texture* tex = picture ? picture->impl().TextureFor(impl_->renderer) : nullptr;
    SDL_SetRenderDrawBlendMode(impl_->renderer, SDL_BLENDMODE_BLEND);
    if (tex) {
        // SDL's software rasteriser loses precision in the picture coordinates of large
        // triangles (a full-screen quad shows a torn diagonal), so big textured triangles are
        // cut into smaller ones first; the result is the same picture.
        SplitLargeTriangles(out, indices, impl_->scratchIndices, impl_->splitStack);
        SDL_RenderGeometry(impl_->renderer, tex, out.data(), static_cast<int>(out.size()),
                           impl_->scratchIndices.data(),
                           static_cast<int>(impl_->scratchIndices.size()));
        return;
    }
    SDL_RenderGeometry(impl_->renderer, nullptr, out.data(), static_cast<int>(out.size()),
                       indices.data(), static_cast<int>(indices.size()));
}

void RenderDevice::SetClip(const ScreenRect* rect) {
    if (!impl_->renderer)
        return;
    if (impl_->recording) {
        Impl::Command cmd{rect ? Impl::Command::Kind::Clip : Impl::Command::Kind::NoClip};
        if (rect)
            cmd.rect = *rect;
        impl_->current.commands.push_back(cmd);
        return;
    }
    if (!rect) {
        SDL_RenderSetClipRect(impl_->renderer, nullptr);
        return;
    }
    SDL_Rect r;
    r.x = static_cast<int>(std::floor(rect->x));
    r.y = static_cast<int>(std::floor(impl_->height - (rect->y + rect->height)));
    r.w = static_cast<int>(std::ceil(rect->width));
    r.h = static_cast<int>(std::ceil(rect->height));
    SDL_RenderSetClipRect(impl_->renderer, &r);
}

Color RenderDevice::ReadPixel(int x, int y) {
    if (!impl_->renderer || x < 0 || y < 0 || x >= impl_->width || y >= impl_->height)
        return Color::Clear();
    Uint32 px = 0;
    SDL_Rect r{x, impl_->height - 1 - y, 1, 1};
    if (SDL_RenderReadPixels(impl_->renderer, &r, SDL_PIXELFORMAT_ARGB8888, &px, 4) != 0)
        return Color::Clear();
    return {((px >> 16) & 0xff) / 255.f, ((px >> 8) & 0xff) / 255.f, (px & 0xff) / 255.f,
            ((px >> 24) & 0xff) / 255.f};
}

void RenderDevice::SavePng(const std::string& path) {
    SDL_Renderer* r = impl_->renderer;
    if (!r)
        throw std::runtime_error("cannot save " + path + ": nothing is drawn (no target)");
    // A window draws its picture into a rectangle of its output; read the whole output, bars
    // included, as the player sees it.
    if (impl_->letterboxed) {
        SDL_RenderSetScale(r, 1, 1);
        SDL_RenderSetViewport(r, nullptr);
    }
    int w = impl_->width, h = impl_->height;
    if (!impl_->surface)
        SDL_GetRendererOutputSize(r, &w, &h);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    std::string error;
    if (!shot) {
        error = SDL_GetError();
    } else if (SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels,
                                    shot->pitch) != 0) {
        error = SDL_GetError();
    } else if (IMG_SavePNG(shot, path.c_str()) != 0) {
        error = IMG_GetError();
    }
    if (shot)
        SDL_FreeSurface(shot);
    impl_->ApplyViewport();
    if (!error.empty())
        throw std::runtime_error("cannot save the screenshot " + path + ": " + error);
}

void RenderDevice::BeginFrame() {
    impl_->current.Reset();
    impl_->recording = impl_->renderer != nullptr;
}

namespace {

// Draws a recorded frame; with `area`, only inside it (every clip is narrowed to it and a
// clear becomes a fill of it), over what the target already holds.
void Replay(RenderDevice& device, const RenderDevice::Impl::Frame& f, const ScreenRect* area) {
    SDL_Renderer* r = device.impl().renderer;
    auto clipTo = [&](const ScreenRect* rect) {
        if (!area) {
            device.SetClip(rect);
            return;
        }
        ScreenRect c = *area;
        if (rect) {
            const float x0 = std::max(c.x, rect->x), y0 = std::max(c.y, rect->y);
            const float x1 = std::min(c.x + c.width, rect->x + rect->width);
            const float y1 = std::min(c.y + c.height, rect->y + rect->height);
            c = {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
        }
        device.SetClip(&c);
    };
    clipTo(nullptr);
    for (const RenderDevice::Impl::Command& cmd : f.commands) {
        switch (cmd.kind) {
            case RenderDevice::Impl::Command::Kind::Clear:
                if (!area) {
                    device.Clear(cmd.color);
                    break;
                }
                SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(r, ToByte(cmd.color.r), ToByte(cmd.color.g),
                                       ToByte(cmd.color.b), ToByte(cmd.color.a));
                SDL_RenderFillRect(r, nullptr);
                SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
                break;
            case RenderDevice::Impl::Command::Kind::Draw:
                device.DrawTriangles(
                    cmd.picture,
                    std::span<const Vertex2D>(f.vertices).subspan(cmd.firstVertex, cmd.vertexCount),
                    std::span<const int>(f.indices).subspan(cmd.firstIndex, cmd.indexCount));
                break;
            case RenderDevice::Impl::Command::Kind::Clip:
                clipTo(&cmd.rect);
                break;
            case RenderDevice::Impl::Command::Kind::NoClip:
                clipTo(nullptr);
                break;
        }
    }
    device.SetClip(nullptr);
}

}  // namespace

bool RenderDevice::EndFrame(bool force) {
    if (!impl_->recording)
        return false;
    impl_->recording = false;
    Impl::Frame& now = impl_->current;
    Impl::Frame& last = impl_->previous;
    if (!impl_->surface)
        SDL_GetRendererOutputSize(impl_->renderer, &now.outputWidth, &now.outputHeight);
    const bool same =
        impl_->drawnOnce && !now.changedPicture && now.outputWidth == last.outputWidth &&
        now.outputHeight == last.outputHeight && now.commands == last.commands &&
        now.indices == last.indices && now.vertices.size() == last.vertices.size() &&
        std::equal(now.vertices.begin(), now.vertices.end(), last.vertices.begin(),
                   [](const Vertex2D& a, const Vertex2D& b) {
                       return a.position == b.position && a.color == b.color && a.uv == b.uv;
                   });
    if (same && !force)
        return false;
    SDL_Renderer* r = impl_->renderer;
    const bool onCanvas = impl_->PrepareCanvas(now.outputWidth, now.outputHeight);
    ScreenRect area;
    const bool partial = onCanvas && !force && impl_->drawnOnce && !impl_->canvasFresh &&
                         now.outputWidth == last.outputWidth &&
                         now.outputHeight == last.outputHeight &&
                         ChangedArea(now, last, impl_->width, impl_->height, area);
    if (onCanvas) {
        SDL_SetRenderTarget(r, impl_->canvas);
        impl_->ApplyViewport();
    }
    if (partial) {
        if (area.width > 0 && area.height > 0)
            Replay(*this, now, &area);
    } else {
        Replay(*this, now, nullptr);
    }
    if (onCanvas) {
        // The copy covers the whole output, bars included, so the output holds no stale pixel.
        SDL_SetRenderTarget(r, nullptr);
        SDL_RenderSetScale(r, 1, 1);
        SDL_RenderSetViewport(r, nullptr);
        SDL_RenderSetClipRect(r, nullptr);
        SDL_RenderCopy(r, impl_->canvas, nullptr, nullptr);
        impl_->ApplyViewport();
        impl_->canvasFresh = false;
    }
    std::swap(now, last);
    impl_->drawnOnce = true;
    return true;
}

bool RenderDevice::Impl::PrepareCanvas(int outputWidth, int outputHeight) {
    if (!renderer || !SDL_RenderTargetSupported(renderer))
        return false;
    int w = outputWidth, h = outputHeight;
    if (surface) {
        w = surface->w;
        h = surface->h;
    }
    if (canvas && w == canvasWidth && h == canvasHeight)
        return true;
    if (canvas)
        SDL_DestroyTexture(canvas);
    canvas = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!canvas)
        return false;
    // Copied 1:1 and opaque: no blending, one picture read per pixel.
    SDL_SetTextureBlendMode(canvas, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(canvas, SDL_ScaleModeNearest);
    canvasWidth = w;
    canvasHeight = h;
    canvasFresh = true;
    return true;
}

void RenderDevice::Present() {
    if (impl_->renderer && !impl_->surface)
        SDL_RenderPresent(impl_->renderer);
}

void AppendQuad(const Vertex2D& a, const Vertex2D& b, const Vertex2D& c, const Vertex2D& d,
                std::vector<Vertex2D>& vertices, std::vector<int>& indices) {
    const int base = static_cast<int>(vertices.size());
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    vertices.push_back(d);
    for (int i : {0, 1, 2, 0, 2, 3})
        indices.push_back(base + i);
}

namespace {

Vertex2D Lerp(const Vertex2D& a, const Vertex2D& b, float t) {
    return {Vec2::Lerp(a.position, b.position, t), Color::Lerp(a.color, b.color, t),
            Vec2::Lerp(a.uv, b.uv, t)};
}

bool Before(const Vertex2D& a, const Vertex2D& b) {
    return a.position.x != b.position.x ? a.position.x < b.position.x : a.position.y < b.position.y;
}

// Keeps the part of `in` where the chosen uv axis is >= (keepAbove) or <= the limit.
int ClipPolygon(const Vertex2D* in, int n, Vertex2D* out, int axis, float limit, bool keepAbove) {
    auto coord = [axis](const Vertex2D& v) { return axis == 0 ? v.uv.x : v.uv.y; };
    auto inside = [&](const Vertex2D& v) {
        return keepAbove ? coord(v) >= limit : coord(v) <= limit;
    };
    // Cut an edge the same way whichever triangle it belongs to, so that neighbours share
    // their new corners exactly and no pixel falls between them.
    auto cut = [&](const Vertex2D& p, const Vertex2D& q) {
        const Vertex2D& a = Before(p, q) ? p : q;
        const Vertex2D& b = Before(p, q) ? q : p;
        return Lerp(a, b, (limit - coord(a)) / (coord(b) - coord(a)));
    };
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const Vertex2D& cur = in[i];
        const Vertex2D& next = in[(i + 1) % n];
        const bool ci = inside(cur), ni = inside(next);
        if (ci)
            out[m++] = cur;
        if (ci != ni)
            out[m++] = cut(cur, next);
    }
    return m;
}

}  // namespace

void AppendWrapped(const Vertex2D& a, const Vertex2D& b, const Vertex2D& c, Vec2 uvMin, Vec2 uvMax,
                   std::vector<Vertex2D>& vertices, std::vector<int>& indices) {
    constexpr float kEps = 1e-4f;
    const float minU = std::min({a.uv.x, b.uv.x, c.uv.x});
    const float maxU = std::max({a.uv.x, b.uv.x, c.uv.x});
    const float minV = std::min({a.uv.y, b.uv.y, c.uv.y});
    const float maxV = std::max({a.uv.y, b.uv.y, c.uv.y});
    // Picture coordinates this far out (or not numbers) come only from broken content, and
    // would overflow the conversions to whole repeats below.
    constexpr float kMaxRepeat = 1 << 20;
    if (!(std::fabs(minU) < kMaxRepeat && std::fabs(maxU) < kMaxRepeat &&
          std::fabs(minV) < kMaxRepeat && std::fabs(maxV) < kMaxRepeat))
        return;
    const int u0 = static_cast<int>(std::floor(minU + kEps));
    const int u1 = std::max(u0 + 1, static_cast<int>(std::ceil(maxU - kEps)));
    const int v0 = static_cast<int>(std::floor(minV + kEps));
    const int v1 = std::max(v0 + 1, static_cast<int>(std::ceil(maxV - kEps)));
    // A triangle stretched over thousands of repeats is a content mistake; draw it once.
    if (static_cast<long>(u1 - u0) * (v1 - v0) > 4096)
        return;
    const Vec2 span = uvMax - uvMin;
    Vertex2D bufA[12], bufB[12];
    for (int cu = u0; cu < u1; ++cu) {
        for (int cv = v0; cv < v1; ++cv) {
            Vertex2D tri[3] = {a, b, c};
            int n = ClipPolygon(tri, 3, bufA, 0, static_cast<float>(cu), true);
            n = ClipPolygon(bufA, n, bufB, 0, static_cast<float>(cu + 1), false);
            n = ClipPolygon(bufB, n, bufA, 1, static_cast<float>(cv), true);
            n = ClipPolygon(bufA, n, bufB, 1, static_cast<float>(cv + 1), false);
            if (n < 3)
                continue;
            const int base = static_cast<int>(vertices.size());
            for (int i = 0; i < n; ++i) {
                Vertex2D v = bufB[i];
                const float fu = std::clamp(v.uv.x - static_cast<float>(cu), 0.f, 1.f);
                const float fv = std::clamp(v.uv.y - static_cast<float>(cv), 0.f, 1.f);
                v.uv = {uvMin.x + fu * span.x, uvMin.y + fv * span.y};
                vertices.push_back(v);
            }
            for (int i = 1; i + 1 < n; ++i) {
                indices.push_back(base);
                indices.push_back(base + i);
                indices.push_back(base + i + 1);
            }
        }
    }
}

}  // namespace engine
