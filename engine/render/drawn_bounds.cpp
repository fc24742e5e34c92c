/*
 * Measures what renderers would draw by running their own Render() with a context that collects
 * positions into a WorldBox. The object overload merges the boxes of its enabled, camera-drawn
 * renderers, and stays empty when there are none.
 */
#include "engine/render/drawn_bounds.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/render_device.h"
#include "engine/render/renderer.h"

namespace engine {

WorldBox Renderer::DrawnBox(const Camera& camera) {
    // A device without a target: the context gathers the positions instead of drawing.
    RenderDevice nowhere;
    std::vector<Vertex2D> vertices;
    std::vector<int> indices;
    WorldBox box;
    // The vectors are fresh for this call, so measuring leaves the server's shared frame buffers
    // alone.
    WorldDrawContext ctx{nowhere, camera, camera.worldToScreen(), vertices, indices, &box};
    Render(ctx);
    return box;
}

WorldBox DrawnBounds(Renderer& renderer, const Camera& camera) {
    return renderer.DrawnBox(camera);
}

WorldBox DrawnBounds(const GameObject& object, const Camera& camera) {
    std::vector<Renderer*> renderers;
    object.GetComponentsInChildren(renderers);
    WorldBox box;
    for (Renderer* r : renderers)
        if (r->enabled() && r->drawsWithCameras())
            box.Grow(DrawnBounds(*r, camera));
    return box;
}

}  // namespace engine
