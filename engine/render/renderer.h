#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/affine2d.h"
#include "engine/core/component.h"
#include "engine/render/render_device.h"
#include "engine/render/sorting_key.h"

namespace engine {

class Camera;
class FieldReader;
struct WorldBox;

/// What a world renderer draws with: the device, the camera's world-to-screen mapping and
/// scratch buffers that `Submit` sends and empties.
struct WorldDrawContext {
    RenderDevice& device;
    const Camera& camera;
    Affine2D worldToScreen;
    std::vector<Vertex2D>& vertices;  ///< positions in world units until Submit
    std::vector<int>& indices;
    /// When set, Submit grows this box by the world positions instead of drawing.
    WorldBox* bounds = nullptr;
    /// Maps the scratch positions to the screen, draws them with `picture` and clears them.
    void Submit(Picture* picture);
};

/// Base of everything drawn in the world: a sorting layer by name and an order in it.
/// Fields: "sortingLayer" (name), "orderInLayer" (integer).
class Renderer : public Component {
public:
    const std::string& sortingLayer() const { return slot_.layer(); }
    void SetSortingLayer(std::string name) { slot_.SetLayer(std::move(name)); }
    int orderInLayer() const { return slot_.order(); }
    void SetOrderInLayer(int order) { slot_.SetOrder(order); }
    const SortingSlot& sortingSlot() const { return slot_; }
    /// Creation order among renderers and sorting groups: the last tie-breaker.
    uint64_t drawSequence() const { return sequence_; }

    /// Appends world-space triangles to ctx and submits them (once or per picture).
    virtual void Render(WorldDrawContext& ctx) = 0;
    /// False for renderers that something else draws (particles on an interface canvas).
    virtual bool drawsWithCameras() const { return true; }
    /// What DrawnBounds answers for this renderer: the world box around the triangles Render
    /// would draw now. The default runs Render into a context that gathers the positions; a
    /// renderer may answer from its geometry instead, with the very same numbers.
    virtual WorldBox DrawnBox(const Camera& camera);

    void OnEnable() final;
    void OnDisable() final;

protected:
    /// Reads "sortingLayer" and "orderInLayer"; subclasses call it from Deserialize.
    void ReadSorting(FieldReader& f);
    /// Called after the renderer joined or left the drawing (animated renderers register).
    virtual void OnRendererEnabled() {}
    virtual void OnRendererDisabled() {}

private:
    SortingSlot slot_;
    uint64_t sequence_ = 0;
};

}  // namespace engine
