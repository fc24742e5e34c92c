/*
 * Turns world-space triangles into device drawing or a bounding box, and enrols renderers with the
 * graphics server while they are enabled. Sorting fields go from the reader into the slot, where
 * absent ones keep their values.
 */
#include "engine/render/renderer.h"

#include "engine/core/field_reader.h"
#include "engine/core/runtime.h"
#include "engine/render/drawn_bounds.h"
#include "engine/render/graphics_server.h"

namespace engine {

void WorldDrawContext::Submit(Picture* picture) {
    if (bounds) {
        // Walks the indices so a vertex no triangle uses cannot enlarge the box.
        for (int i : indices)
            bounds->Grow(vertices[static_cast<size_t>(i)].position);
        vertices.clear();
        indices.clear();
        return;
    }
    for (Vertex2D& v : vertices)
        v.position = worldToScreen.Apply(v.position);
    device.DrawTriangles(picture, vertices, indices);
    vertices.clear();
    indices.clear();
}

void Renderer::OnEnable() {
    auto& server = Runtime::Current().Get<GraphicsServer>();
    // Taken once, so disabling and enabling again keeps the tie-break place.
    if (sequence_ == 0)
        sequence_ = server.NextSequence();
    server.AddRenderer(*this);
    OnRendererEnabled();
}

void Renderer::OnDisable() {
    if (auto* server = Runtime::Current().Find<GraphicsServer>())
        server->RemoveRenderer(*this);
    OnRendererDisabled();
}

void Renderer::ReadSorting(FieldReader& f) {
    std::string layer;
    if (f.Read("sortingLayer", layer))
        slot_.SetLayer(std::move(layer));
    int order = 0;
    if (f.Read("orderInLayer", order))
        slot_.SetOrder(order);
}

}  // namespace engine
