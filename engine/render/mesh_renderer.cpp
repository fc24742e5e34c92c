/*
 * Draws a triangle mesh, transformed to world space and coloured or textured through a material.
 * Meshes arrive through SetMesh or Deserialize, and both ask Mesh::Problem before storing one,
 * which lets Render index the vertex, uv and colour lists without checks of its own. Render takes
 * one of two paths, depending on whether the material has a picture.
 */
#include "engine/render/mesh_renderer.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/graphics_server.h"
#include "engine/render/picture.h"

namespace engine {

// Returns the first problem found, or an empty string for a usable mesh. Empty uv and colour lists
// are allowed, as is a mesh with nothing in it; otherwise each list must match the vertices one to
// one. With 4 vertices, index 3 passes and index 4 does not.
std::string Mesh::Problem() const {
    if (triangles.size() % 3 != 0)
        return "the triangle list has " + std::to_string(triangles.size()) +
               " indices, not a multiple of 3";
    for (size_t i = 0; i < triangles.size(); ++i)
        if (triangles[i] < 0 || static_cast<size_t>(triangles[i]) >= vertices.size())
            return "triangle index " + std::to_string(triangles[i]) + " at " + std::to_string(i) +
                   " is outside the " + std::to_string(vertices.size()) + " vertices";
    if (!uv.empty() && uv.size() != vertices.size())
        return "there are " + std::to_string(uv.size()) + " picture coordinates for " +
               std::to_string(vertices.size()) + " vertices";
    if (!colors.empty() && colors.size() != vertices.size())
        return "there are " + std::to_string(colors.size()) + " colours for " +
               std::to_string(vertices.size()) + " vertices";
    return {};
}

MeshRenderer::MeshRenderer() : material_(Material::Create("Sprites/Default")) {}

void MeshRenderer::SetMesh(Mesh mesh) {
    // Checked before the move, so a rejected mesh leaves the current one in place.
    if (auto problem = mesh.Problem(); !problem.empty())
        throw std::invalid_argument("mesh of " + gameObject().HierarchyPath() + ": " + problem);
    mesh_ = std::move(mesh);
}

Material& MeshRenderer::material() {
    // Only the use count decides here: a material that nobody else holds any more is changed in
    // place, not copied.
    if (material_.use_count() > 1)
        material_ = material_->Clone();
    return *material_;
}

void MeshRenderer::SetMaterial(std::shared_ptr<Material> material) {
    if (!material)
        throw std::invalid_argument("a mesh needs a material");
    material_ = std::move(material);
}

void MeshRenderer::Render(WorldDrawContext& ctx) {
    if (mesh_.triangles.empty())
        return;
    const Material& mat = *material_;
    const Affine2D& m = transform().localToWorld();
    Picture* pic = mat.picture();
    // Builds the final vertex for one mesh index; a mesh without colours counts as white, so the
    // material's tint shows unchanged.
    auto corner = [&](size_t i) {
        const Color c = mesh_.colors.empty() ? Color::White() : mesh_.colors[i];
        const Vec2 uv = mesh_.uv.empty() ? Vec2{} : mat.MapUv(mesh_.uv[i]);
        return Vertex2D{m.Apply(mesh_.vertices[i]), mat.Shade(c), uv};
    };
    // A picture may have to repeat within a triangle, so triangles go through AppendWrapped one at
    // a time and shared vertices are worked out again for each. Plain colour needs no splitting
    // and adds each vertex once.
    if (pic) {
        for (size_t t = 0; t + 2 < mesh_.triangles.size(); t += 3)
            AppendWrapped(corner(static_cast<size_t>(mesh_.triangles[t])),
                          corner(static_cast<size_t>(mesh_.triangles[t + 1])),
                          corner(static_cast<size_t>(mesh_.triangles[t + 2])), {0, 0}, {1, 1},
                          ctx.vertices, ctx.indices);
    } else {
        for (size_t i = 0; i < mesh_.vertices.size(); ++i)
            ctx.vertices.push_back(corner(i));
        ctx.indices.insert(ctx.indices.end(), mesh_.triangles.begin(), mesh_.triangles.end());
    }
    ctx.Submit(pic);
}

void MeshRenderer::Deserialize(FieldReader& f) {
    ReadSorting(f);
    // Starts from an empty mesh, so leaving out the fields clears the old one and Render then
    // draws nothing. Vertex colours are not read; "color" below is the material's tint.
    Mesh mesh;
    f.Read("vertices", mesh.vertices);
    std::vector<float> tri;
    if (f.Read("triangles", tri))
        for (float v : tri) {
            // Indices are read as floats so that a fraction can be reported: 2.0 becomes 2, while
            // 2.5 fails where a plain cast would quietly make it 2.
            if (v != std::floor(v))
                f.Fail("triangles", "indices must be whole numbers");
            mesh.triangles.push_back(static_cast<int>(v));
        }
    f.Read("uv", mesh.uv);
    if (auto problem = mesh.Problem(); !problem.empty())
        f.Fail("triangles", problem);
    mesh_ = std::move(mesh);
    Material::ReadFields(f, material_, "color");
}

}  // namespace engine
