/*
 * Keeps the lists of cameras, renderers, overlays and animated objects, and turns them into a
 * frame on a window or offscreen device. Draw() decides whether a frame is needed, RenderFrame()
 * issues it, and Draw() then saves due screenshots and presents. Within a frame the renderers are
 * sorted once, drawn for each camera in depth order, and followed by the overlays. Objects may
 * leave the lists during a walk, so removal leaves nulls in the lists being walked, and the loops
 * skip them.
 */
#include "engine/render/graphics_server.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/render/render_device.h"
#include "engine/render/renderer.h"
#include "engine/render/sorting_group.h"
#include "engine/render/window.h"

namespace engine {

GraphicsServer::GraphicsServer() = default;

GraphicsServer::~GraphicsServer() {
    CloseTarget();
}

void GraphicsServer::OpenTarget(std::unique_ptr<RenderDevice> device) {
    CloseTarget();
    offscreen_ = std::move(device);
    device_ = offscreen_.get();
}

void GraphicsServer::OpenWindow(const std::string& title) {
    OpenWindow(title, WindowOptions{});
}

void GraphicsServer::OpenWindow(const std::string& title, const WindowOptions& options) {
    // The old target goes first, so if opening the window throws, the server is left without a
    // target.
    CloseTarget();
    Runtime& rt = Runtime::Current();
    window_ = Window::Open(title, rt.screenWidth(), rt.screenHeight(), options);
    device_ = &window_->device();
}

void GraphicsServer::OpenOffscreen() {
    Runtime& rt = Runtime::Current();
    OpenTarget(RenderDevice::CreateOffscreen(rt.screenWidth(), rt.screenHeight()));
}

void GraphicsServer::CloseTarget() {
    // device_ only points into whichever of the two owners below is set, so it is cleared before
    // they are destroyed.
    device_ = nullptr;
    offscreen_.reset();
    window_.reset();
}

void GraphicsServer::RequestScreenshot(int64_t frame, std::string path) {
    // Draw() compares frame numbers for equality, so a request has to arrive before that frame is
    // drawn.
    screenshots_.push_back({frame, std::move(path)});
}

namespace {
// Stable and allocation-free: the lists sorted every frame (cameras, overlays) are short.
template <class T, class Less>
void InsertionSort(std::vector<T>& v, Less less) {
    // Neighbours swap only when strictly less, which keeps equal items in their order: depths 1,
    // 0, 0 become 0, 0, 1 with the two zeros as they were.
    for (size_t i = 1; i < v.size(); ++i)
        for (size_t j = i; j > 0 && less(v[j], v[j - 1]); --j)
            std::swap(v[j], v[j - 1]);
}

template <class T>
void SwapRemove(std::vector<T*>& list, T* item) {
    // Fills the gap with the last item instead of shifting the rest. This changes the list's
    // order, which SortedRenderers() does not depend on.
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) {
        *it = list.back();
        list.pop_back();
    }
}
}  // namespace

void GraphicsServer::AddCamera(Camera& camera) {
    if (std::find(cameras_.begin(), cameras_.end(), &camera) == cameras_.end())
        cameras_.push_back(&camera);
    camerasSorted_ = false;
}

void GraphicsServer::RemoveCamera(Camera& camera) {
    auto it = std::find(cameras_.begin(), cameras_.end(), &camera);
    if (it != cameras_.end())
        cameras_.erase(it);
}

std::span<Camera* const> GraphicsServer::cameras() {
    // Depth may change at any time; a stable sort keeps the enabling order among equals.
    InsertionSort(cameras_,
                  [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
    return cameras_;
}

Camera* GraphicsServer::mainCamera() {
    // cameras() sorts by depth first, so of several tagged cameras the lowest wins, and front()
    // below is the lowest of all.
    for (Camera* c : cameras())
        if (c->gameObject().CompareTag("MainCamera"))
            return c;
    return cameras_.empty() ? nullptr : cameras_.front();
}

void GraphicsServer::AddRenderer(Renderer& renderer) {
    if (std::find(renderers_.begin(), renderers_.end(), &renderer) == renderers_.end())
        renderers_.push_back(&renderer);
}

void GraphicsServer::RemoveRenderer(Renderer& renderer) {
    SwapRemove(renderers_, &renderer);
    // A renderer gone between sorting and drawing must not be drawn.
    std::replace(sorted_.begin(), sorted_.end(), &renderer, static_cast<Renderer*>(nullptr));
}

void GraphicsServer::AddOverlay(OverlayDrawer& overlay) {
    for (const auto& e : overlays_)
        if (e.overlay == &overlay)
            return;
    overlays_.push_back({&overlay, NextSequence()});
}

void GraphicsServer::RemoveOverlay(OverlayDrawer& overlay) {
    // The entry leaves the registered list at once, but is only nulled in overlayOrder_, which
    // RenderFrame() may be walking.
    std::erase_if(overlays_, [&](const OverlayEntry& e) { return e.overlay == &overlay; });
    for (auto& e : overlayOrder_)
        if (e.overlay == &overlay)
            e.overlay = nullptr;
}

void GraphicsServer::AddAnimated(FrameAnimated& animated) {
    if (std::find(animated_.begin(), animated_.end(), &animated) == animated_.end())
        animated_.push_back(&animated);
}

void GraphicsServer::RemoveAnimated(FrameAnimated& animated) {
    // Animation events may disable animators while the list is being walked: leave a hole.
    auto it = std::find(animated_.begin(), animated_.end(), &animated);
    if (it != animated_.end()) {
        *it = nullptr;
        animatedHoles_ = true;
    }
}

void GraphicsServer::AnimateFrame() {
    const TimeState& t = Runtime::Current().time();
    // Walked by index with the size read each time, because Animate() may add entries and
    // reallocate the vector; those added run in this same pass. Holes are closed only after the
    // walk, so no entry shifts under the index.
    for (size_t i = 0; i < animated_.size(); ++i)
        if (FrameAnimated* a = animated_[i])
            a->Animate(t.deltaTime, t.unscaledDeltaTime);
    if (animatedHoles_) {
        std::erase(animated_, nullptr);
        animatedHoles_ = false;
    }
}

bool GraphicsServer::DrawsBefore(const DrawItem& a, const DrawItem& b) {
    // Levels run from the outermost group to the renderer itself, and the first difference
    // decides. A renderer of order 9 in a group of order 0 therefore draws before an ungrouped one
    // of order 1 on the same layer. Members of one group tie on its level and are settled by the
    // next.
    const int n = std::min(a.count, b.count);
    for (int i = 0; i < n; ++i) {
        const SortLevel& x = a.levels[i];
        const SortLevel& y = b.levels[i];
        if (x.layer != y.layer)
            return x.layer < y.layer;
        if (x.order != y.order)
            return x.order < y.order;
        if (x.z != y.z)
            return x.z > y.z;  // farther from the camera first
        if (x.sequence != y.sequence)
            return x.sequence < y.sequence;
    }
    return a.count < b.count;
}

void GraphicsServer::FillItem(Renderer& r, DrawItem& item) {
    // Groups from the renderer up; only the outermost ones are kept when nesting runs deep.
    const SortingGroup* groups[16];
    int groupCount = 0;
    // Starts at the renderer's own object, so a group beside the renderer counts as its innermost
    // one.
    for (GameObject* o = &r.gameObject(); o && groupCount < 16; o = o->parent())
        if (const SortingGroup* g = o->GetComponent<SortingGroup>(); g && g->enabled())
            groups[groupCount++] = g;
    // One level is held back for the renderer's own keys.
    const int kept = std::min(groupCount, kMaxLevels - 1);
    item.renderer = &r;
    item.count = 0;
    // groups[] runs from inner to outer, so it is read backwards. With 3 groups and 2 kept, i
    // takes 2 and then 1, and the innermost group is dropped.
    for (int i = groupCount - 1; i >= groupCount - kept; --i) {
        const SortingGroup& g = *groups[i];
        item.levels[item.count++] = {g.sortingSlot().LayerIndex(layers_), g.orderInLayer(),
                                     g.transform().position().z, g.drawSequence()};
    }
    item.levels[item.count++] = {r.sortingSlot().LayerIndex(layers_), r.orderInLayer(),
                                 r.transform().position().z, r.drawSequence()};
}

std::span<Renderer* const> GraphicsServer::SortedRenderers() {
    // Sized for the largest case and then cut to the n items used, so the storage is reused
    // between frames.
    items_.resize(renderers_.size());
    size_t n = 0;
    for (Renderer* r : renderers_)
        if (r->drawsWithCameras())
            FillItem(*r, items_[n++]);
    items_.resize(n);
    // std::sort is not stable; renderers equal in layer, order and z rely on drawSequence() for a
    // steady order from frame to frame.
    std::sort(items_.begin(), items_.end(), DrawsBefore);
    sorted_.resize(n);
    for (size_t i = 0; i < n; ++i)
        sorted_[i] = items_[i].renderer;
    return sorted_;
}

void GraphicsServer::RenderFrame() {
    if (!device_ || !device_->isOpen())
        return;
    RenderDevice& device = *device_;
    SortedRenderers();
    const auto cams = cameras();
    // Without a camera nothing else would clear the target before the overlays are drawn.
    if (cams.empty())
        device.Clear(Color::Black());
    for (Camera* cam : cams) {
        if (cam->clearsBackground())
            device.Clear(cam->backgroundColor());
        WorldDrawContext ctx{device, *cam, cam->worldToScreen(), vertices_, indices_};
        for (Renderer* r : sorted_) {
            if (!r)
                continue;
            // The buffers are shared by all renderers, so each must start with them empty;
            // clearing keeps their capacity.
            vertices_.clear();
            indices_.clear();
            r->Render(ctx);
        }
    }
    // Drawn from a copy, so an overlay that adds or removes overlays while drawing cannot disturb
    // this loop. One added now first appears in the next frame.
    overlayOrder_ = overlays_;
    InsertionSort(overlayOrder_, [this](const OverlayEntry& a, const OverlayEntry& b) {
        const SortingSlot& x = a.overlay->overlaySlot();
        const SortingSlot& y = b.overlay->overlaySlot();
        const int lx = x.LayerIndex(layers_), ly = y.LayerIndex(layers_);
        if (lx != ly)
            return lx < ly;
        if (x.order() != y.order())
            return x.order() < y.order();
        return a.sequence < b.sequence;
    });
    for (const auto& e : overlayOrder_) {
        if (e.overlay) {
            // A clip left by one overlay must not cut the next; the reset after the loop does the
            // same for whatever is drawn afterwards.
            device.SetClip(nullptr);
            e.overlay->DrawOverlay(device);
        }
    }
    device.SetClip(nullptr);
}

void GraphicsServer::Draw() {
    if (!device_ || !device_->isOpen())
        return;
    Runtime& rt = Runtime::Current();
    const int64_t frame = rt.time().frameCount;
    const bool shotDue = std::any_of(screenshots_.begin(), screenshots_.end(),
                                     [frame](const Screenshot& s) { return s.frame == frame; });
    // Without a window nobody sees the frame, so it is drawn only for a due screenshot or when
    // every frame is asked for.
    if (!window_ && !drawEveryFrame_ && !shotDue)
        return;
    // A window keeps its picture: a frame exactly like the last one is not drawn again, but
    // every few seconds it is, whatever happened to the window meanwhile.
    const bool skipping = window_ ? skipUnchanged_.value_or(true) : skipUnchanged_.value_or(false);
    const double now = rt.time().unscaledTime;
    if (skipping)
        device_->BeginFrame();
    RenderFrame();
    if (skipping) {
        // A due screenshot forces the drawing, since the loop below is not reached for a skipped
        // frame.
        const bool force = shotDue || now - lastFullDraw_ >= kRedrawSeconds;
        if (!device_->EndFrame(force)) {
            ++framesSkipped_;
            return;
        }
    }
    // Not reached by skipped frames, so the redraw interval runs from the last frame really drawn.
    lastFullDraw_ = now;
    for (size_t i = 0; i < screenshots_.size();) {
        if (screenshots_[i].frame != frame) {
            ++i;
            continue;
        }
        const std::string path = screenshots_[i].path;
        // The path was copied because erasing destroys the entry. The index stays put, as the next
        // request moves into this slot, and a save that throws is not repeated.
        screenshots_.erase(screenshots_.begin() + static_cast<long>(i));
        device_->SavePng(path);
        rt.trace().Write("screenshot", {{"path", path}});
    }
    device_->Present();
}

}  // namespace engine
