#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/subsystem.h"
#include "engine/render/overlay_drawer.h"
#include "engine/render/render_device.h"
#include "engine/render/sorting_layers.h"
#include "engine/render/spline_mesh.h"
#include "engine/render/sprite_library.h"

namespace engine {

class Camera;
class Renderer;
class RenderDevice;
class SortingGroup;
class Window;
struct WindowOptions;

/// The drawing subsystem: owns the target (a window or an offscreen picture), the sorting
/// layers and the picture cache, knows every enabled camera, renderer and overlay, and draws
/// the frame: each camera (by depth) clears to its background and draws the world renderers
/// back to front, then the overlays (interface canvases) draw on top.
///
/// Draw order of world renderers: sorting layer (position in `layers()`), then order in layer,
/// then farther z first, then creation order. A SortingGroup takes its place in that order as
/// one unit, with the renderers below it sorted among themselves inside it.
class GraphicsServer : public Subsystem {
public:
    struct Screenshot {
        int64_t frame;  ///< counted from 1, as Time::frameCount
        std::string path;
    };

    GraphicsServer();
    ~GraphicsServer() override;

    SortingLayers& layers() { return layers_; }
    SpriteLibrary& sprites() { return sprites_; }
    SplineMeshCache& splineMeshes() { return splineMeshes_; }

    /// Opens a window of the Runtime's screen size (resizable, letterboxed to that aspect).
    /// Throws std::runtime_error when no window can be opened.
    void OpenWindow(const std::string& title);
    void OpenWindow(const std::string& title, const WindowOptions& options);
    /// Draws into memory at the Runtime's screen size (headless screenshots, tests, benches).
    void OpenOffscreen();
    void CloseTarget();
    RenderDevice* device() { return device_; }
    Window* window() { return window_.get(); }

    /// With a window every frame is drawn; offscreen, only frames with a screenshot due,
    /// unless this is set.
    void SetDrawEveryFrame(bool every) { drawEveryFrame_ = every; }
    /// Whether a frame exactly like the one drawn last is left undrawn (windows by default;
    /// offscreen targets only when asked, for measuring).
    void SetSkipUnchangedFrames(bool skip) { skipUnchanged_ = skip; }
    /// Frames left undrawn because nothing in them changed.
    int64_t framesSkipped() const { return framesSkipped_; }
    /// At rest a frame is still drawn this often, in seconds of real time.
    static constexpr double kRedrawSeconds = 5.0;
    void RequestScreenshot(int64_t frame, std::string path);
    /// Screenshots asked for and not taken yet.
    const std::vector<Screenshot>& pendingScreenshots() const { return screenshots_; }

    /// Draws the whole frame into the target now (no present, no screenshot).
    void RenderFrame();

    // Registration, done by the components themselves when enabled and disabled.
    void AddCamera(Camera& camera);
    void RemoveCamera(Camera& camera);
    void AddRenderer(Renderer& renderer);
    void RemoveRenderer(Renderer& renderer);
    void AddOverlay(OverlayDrawer& overlay);
    void RemoveOverlay(OverlayDrawer& overlay);
    void AddAnimated(FrameAnimated& animated);
    void RemoveAnimated(FrameAnimated& animated);
    /// A new creation number for renderers and sorting groups (ties in the draw order).
    uint64_t NextSequence() { return ++sequence_; }

    /// Enabled cameras in drawing order (depth, then enabling order).
    std::span<Camera* const> cameras();
    Camera* mainCamera();
    /// Enabled renderers in drawing order, back to front.
    std::span<Renderer* const> SortedRenderers();

    void AnimateFrame() override;
    void Draw() override;

private:
    struct SortLevel {
        int layer;
        int order;
        float z;
        uint64_t sequence;
    };
    static constexpr int kMaxLevels = 4;
    struct DrawItem {
        Renderer* renderer;
        SortLevel levels[kMaxLevels];
        int count;
    };
    static bool DrawsBefore(const DrawItem& a, const DrawItem& b);
    void FillItem(Renderer& r, DrawItem& item);
    void OpenTarget(std::unique_ptr<RenderDevice> device);

    SortingLayers layers_;
    SpriteLibrary sprites_;
    SplineMeshCache splineMeshes_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<RenderDevice> offscreen_;
    RenderDevice* device_ = nullptr;
    bool drawEveryFrame_ = false;
    std::optional<bool> skipUnchanged_;
    double lastFullDraw_ = -1e9;
    int64_t framesSkipped_ = 0;
    std::vector<Screenshot> screenshots_;

    std::vector<Camera*> cameras_;
    bool camerasSorted_ = true;
    std::vector<Renderer*> renderers_;
    std::vector<DrawItem> items_;
    std::vector<Renderer*> sorted_;
    struct OverlayEntry {
        OverlayDrawer* overlay;
        uint64_t sequence;
    };
    std::vector<OverlayEntry> overlays_;
    std::vector<OverlayEntry> overlayOrder_;
    std::vector<FrameAnimated*> animated_;
    bool animatedHoles_ = false;
    std::vector<Vertex2D> vertices_;
    std::vector<int> indices_;
    uint64_t sequence_ = 0;
};

}  // namespace engine
