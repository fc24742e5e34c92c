#pragma once

#include <memory>

#include "engine/core/asset_ref.h"
#include "engine/core/color.h"
#include "engine/core/component_registry.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_mesh.h"

namespace engine {

struct Sprite;

/// Draws a sprite at the object's pose, around the sprite's pivot, times a colour tint.
/// A negative scale mirrors it, as do flipX / flipY. Sprites are 100 pixels per world unit
/// unless their description says otherwise.
/// Fields: "sprite" (asset), "color", "drawMode" ("Simple", "Sliced", "Tiled"),
/// "size" (drawing size in world units for Sliced and Tiled; default the sprite's size),
/// "flipX", "flipY", and the sorting fields of Renderer.
class SpriteRenderer : public Renderer {
public:
    ENGINE_COMPONENT(SpriteRenderer)

    const std::shared_ptr<const Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<const Sprite> sprite) { sprite_ = std::move(sprite); }
    /// Loads the sprite through the picture cache; throws AssetError or std::runtime_error.
    void SetSprite(const AssetRef& ref);
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    SpriteDrawMode drawMode() const { return mode_; }
    void SetDrawMode(SpriteDrawMode mode) { mode_ = mode; }
    /// Drawing size in world units: what was set, else the sprite's own size.
    Vec2 size() const;
    void SetSize(Vec2 worldSize) { size_ = worldSize, hasSize_ = true; }
    bool flipX() const { return flipX_; }
    bool flipY() const { return flipY_; }
    void SetFlipX(bool f) { flipX_ = f; }
    void SetFlipY(bool f) { flipY_ = f; }

    void Render(WorldDrawContext& ctx) override;
    void Deserialize(FieldReader& f) override;

private:
    std::shared_ptr<const Sprite> sprite_;
    Color color_ = Color::White();
    SpriteDrawMode mode_ = SpriteDrawMode::Simple;
    Vec2 size_{};
    bool hasSize_ = false;
    bool flipX_ = false, flipY_ = false;
};

/// Loads a sprite for a component field, turning load failures into a TemplateError on `key`.
std::shared_ptr<const Sprite> ReadSpriteField(FieldReader& f, std::string_view key);

}  // namespace engine
