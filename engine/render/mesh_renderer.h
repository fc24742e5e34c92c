#pragma once

#include <memory>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component_registry.h"
#include "engine/core/vec2.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"

namespace engine {

/// Triangles in an object's space: corners, optional picture coordinates and colours (one
/// per corner), and three corner indices per triangle.
struct Mesh {
    std::vector<Vec2> vertices;
    std::vector<Vec2> uv;
    std::vector<Color> colors;
    std::vector<int> triangles;

    /// Empty when the mesh is usable; otherwise what is wrong with it.
    std::string Problem() const;
};

/// Draws a Mesh at the object's pose with a material (its texture repeats where picture
/// coordinates leave 0..1).
/// Fields: "vertices" ([[x, y], …]), "triangles" ([i, j, k, …]), "uv" ([[u, v], …]),
/// "shader", "texture" (asset), "color" (material colour), "textureOffset", "textureScale",
/// and the sorting fields.
class MeshRenderer : public Renderer {
public:
    ENGINE_COMPONENT(MeshRenderer)

    MeshRenderer();

    const Mesh& mesh() const { return mesh_; }
    /// Throws std::invalid_argument naming the object when the mesh is inconsistent.
    void SetMesh(Mesh mesh);
    Material& material();
    void SetMaterial(std::shared_ptr<Material> material);

    void Render(WorldDrawContext& ctx) override;
    void Deserialize(FieldReader& f) override;

private:
    Mesh mesh_;
    std::shared_ptr<Material> material_;
};

}  // namespace engine
