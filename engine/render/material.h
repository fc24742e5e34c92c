#pragma once

#include <memory>
#include <string>

#include "engine/core/asset_ref.h"
#include "engine/core/color.h"
#include "engine/core/vec2.h"

namespace engine {

class FieldReader;
class Picture;

/// How a renderer colours its triangles. Renderers hold a shared material; changing a
/// renderer's own look (a scrolling belt) goes through a copy so others keep theirs.
class Material {
public:
    enum class Shader {
        Sprite,      ///< "Sprites/Default": the texture (or white) times the vertex colour and tint
        UnlitColor,  ///< "Unlit/Color": one plain colour, texture and vertex colours ignored
    };

    Shader shader = Shader::Sprite;
    Color color = Color::White();  ///< tint (Sprite) or the colour itself (UnlitColor)
    std::shared_ptr<Picture> texture;
    AssetRef textureRef;       ///< where `texture` came from, empty for made pictures
    Vec2 textureOffset{0, 0};  ///< added to picture coordinates, in repeats
    Vec2 textureScale{1, 1};   ///< tiling: repeats across the mapped range

    /// "Sprites/Default" or "Unlit/Color"; throws std::invalid_argument for other names.
    static std::shared_ptr<Material> Create(std::string_view shaderName);
    /// Reads a renderer's material fields into `material` (replaced when "shader" is given):
    /// "shader", "texture" (asset), `colorKey` (the tint), "textureOffset", "textureScale".
    static void ReadFields(FieldReader& f, std::shared_ptr<Material>& material,
                           std::string_view colorKey);
    std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }
    std::string_view shaderName() const;

    /// The colour a vertex of `vertexColor` gets.
    Color Shade(Color vertexColor) const {
        return shader == Shader::UnlitColor ? color : vertexColor * color;
    }
    /// The picture drawn, or null for plain colour.
    Picture* picture() const { return shader == Shader::UnlitColor ? nullptr : texture.get(); }
    Vec2 MapUv(Vec2 uv) const {
        return {uv.x * textureScale.x + textureOffset.x, uv.y * textureScale.y + textureOffset.y};
    }
};

}  // namespace engine
