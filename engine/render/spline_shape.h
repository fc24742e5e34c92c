#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component_registry.h"
#include "engine/render/drawn_bounds.h"
#include "engine/render/renderer.h"
#include "engine/render/spline.h"

namespace engine {

class Picture;
struct SplineMesh;

/// Terrain drawn from a spline. An open spline draws a thick strip along the curve; a closed
/// one a filled polygon (concave outlines are fine) with a border strip along its outline.
/// Strip width at a point is borderWidth × the point's height. A closed shape's collider
/// follows the sampled outline; an open one's the outline of its drawn strip.
/// Fields: "open" (bool), "points" ([{"position": [x, y], "left": [x, y], "right": [x, y],
/// "height": 1, "mode": "Linear" | "Continuous" | "Broken" | 0..2}, …]), "detail" (pieces
/// per curved segment, default 16), "fillColor", "fillTexture" (asset), "fillTileSize"
/// (world units of one repeat; default the picture at 100 pixels per unit), "borderColor",
/// "borderTexture" (asset, repeated along the strip), "borderWidth" (world units, default
/// 0.2), and the sorting fields.
class SplineShape : public Renderer {
public:
    ENGINE_COMPONENT(SplineShape)

    SplineShape();
    ~SplineShape() override;

    /// The control points; changes show in the next outline() and the next draw.
    Spline& spline() { return spline_; }
    const Spline& spline() const { return spline_; }
    /// Samples the spline again now; the drawn geometry follows at the next draw, so a run
    /// that draws nothing never triangulates.
    void RebuildMesh();

    /// The sampled curve in the object's space (rebuilt first when the spline changed).
    const std::vector<Vec2>& outline();
    std::vector<Vec2> WorldOutline();
    /// An open shape's drawn strip as a closed outline in the object's space: the corners on
    /// the left of the curve from its start, then those on the right back from its end, so
    /// corners i and size − 1 − i stand across the strip from each other. Empty for a closed
    /// shape or one without a border.
    const std::vector<Vec2>& stripOutline();
    /// Grows with every rebuild, for whoever bakes a collider from the outline.
    uint32_t geometryVersion() const { return geometryVersion_; }
    /// False when a closed outline crosses itself and has no fill (builds the fill).
    bool filled();

    int detail() const { return detail_; }
    void SetDetail(int pieces) { detail_ = pieces < 1 ? 1 : pieces, built_ = 0; }
    Color fillColor() const { return fillColor_; }
    void SetFillColor(Color c) { fillColor_ = c, meshBuilt_ = 0; }
    Color borderColor() const { return borderColor_; }
    void SetBorderColor(Color c) { borderColor_ = c, meshBuilt_ = 0; }
    float borderWidth() const { return borderWidth_; }
    void SetBorderWidth(float w) { borderWidth_ = w, meshBuilt_ = 0; }
    void SetFillTexture(std::shared_ptr<Picture> p, Vec2 tileSize);
    void SetBorderTexture(std::shared_ptr<Picture> p);

    void Render(WorldDrawContext& ctx) override;
    WorldBox DrawnBox(const Camera& camera) override;
    void Deserialize(FieldReader& f) override;

private:
    void EnsureBuilt();
    void EnsureMesh();
    void BuildMesh();
    /// Everything BuildMesh reads, as bytes: equal keys build equal meshes.
    std::string MeshKey() const;

    Spline spline_;
    int detail_ = 16;
    Color fillColor_ = Color::White();
    Color borderColor_ = Color::White();
    float borderWidth_ = 0.2f;
    std::shared_ptr<Picture> fillTexture_;
    Vec2 fillTileSize_{1, 1};
    std::shared_ptr<Picture> borderTexture_;

    uint32_t built_ = 0;      ///< spline version the outline was sampled from
    uint32_t meshBuilt_ = 0;  ///< geometryVersion_ the drawn geometry was built from
    uint32_t geometryVersion_ = 0;
    std::vector<Vec2> outline_;
    std::vector<float> heights_;
    std::vector<Vec2> stripOutline_;
    std::shared_ptr<const SplineMesh> mesh_;  ///< local space, shared through the cache
    // The last DrawnBox answer, for as long as the mesh and the object's frame stay.
    std::shared_ptr<const SplineMesh> boxMesh_;
    Affine2D boxFrame_;
    WorldBox box_;
};

}  // namespace engine
