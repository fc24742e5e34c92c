#pragma once

#include <memory>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component_registry.h"
#include "engine/core/vec3.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"

namespace engine {

/// A thick line through points, plain or textured. Widths are world units; the colour and the
/// width run from the start values to the end values along the line.
/// Fields: "points" ([[x, y], …]), "width" (both ends) or "startWidth" / "endWidth",
/// "color" (both ends) or "startColor" / "endColor", "loop" (join the last point to the
/// first), "useWorldSpace" (default true; else the points are in the object's space),
/// "textureMode" ("Stretch": the texture spans the line once per repeat of tiling; "Tile":
/// once per world unit), "shader" ("Sprites/Default", "Unlit/Color"), "texture" (asset),
/// "materialColor", "textureOffset", "textureScale" (tiling), and the sorting fields.
class LineRenderer : public Renderer {
public:
    ENGINE_COMPONENT(LineRenderer)
    enum class TextureMode { Stretch, Tile };

    LineRenderer();

    int positionCount() const { return static_cast<int>(points_.size()); }
    /// Grows with points at the origin, or cuts the list.
    void SetPositionCount(int count);
    /// Throws std::out_of_range for an index outside the points.
    void SetPosition(int index, Vec3 position);
    Vec3 GetPosition(int index) const;
    void SetPositions(const std::vector<Vec3>& positions) { points_ = positions; }
    const std::vector<Vec3>& positions() const { return points_; }

    float startWidth() const { return startWidth_; }
    float endWidth() const { return endWidth_; }
    void SetWidth(float start, float end) { startWidth_ = start, endWidth_ = end; }
    Color startColor() const { return startColor_; }
    Color endColor() const { return endColor_; }
    void SetColors(Color start, Color end) { startColor_ = start, endColor_ = end; }
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    bool useWorldSpace() const { return worldSpace_; }
    void SetUseWorldSpace(bool world) { worldSpace_ = world; }
    TextureMode textureMode() const { return textureMode_; }
    void SetTextureMode(TextureMode m) { textureMode_ = m; }

    /// This renderer's own material: a shared one is copied first, so changing it (a
    /// scrolling texture) changes no other renderer.
    Material& material();
    const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
    void SetMaterial(std::shared_ptr<Material> material);

    void Render(WorldDrawContext& ctx) override;
    void Deserialize(FieldReader& f) override;

private:
    std::vector<Vec3> points_;
    float startWidth_ = 0.1f, endWidth_ = 0.1f;
    Color startColor_ = Color::White(), endColor_ = Color::White();
    bool loop_ = false;
    bool worldSpace_ = true;
    TextureMode textureMode_ = TextureMode::Stretch;
    std::shared_ptr<Material> material_;
    bool ownsMaterial_ = true;
};

}  // namespace engine
