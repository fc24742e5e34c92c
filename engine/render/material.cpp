/*
 * Translates shader names to and from the Shader enum and loads a material's settings from fields,
 * reporting exceptions from Create or picture loading as failures of the field concerned.
 */
#include "engine/render/material.h"

#include <stdexcept>

#include "engine/core/field_reader.h"
#include "engine/core/runtime.h"
#include "engine/render/graphics_server.h"

namespace engine {

std::shared_ptr<Material> Material::Create(std::string_view shaderName) {
    auto m = std::make_shared<Material>();
    if (shaderName == "Sprites/Default" || shaderName.empty())
        m->shader = Shader::Sprite;
    else if (shaderName == "Unlit/Color")
        m->shader = Shader::UnlitColor;
    else
        throw std::invalid_argument("unknown shader \"" + std::string(shaderName) +
                                    "\" (known: Sprites/Default, Unlit/Color)");
    return m;
}

void Material::ReadFields(FieldReader& f, std::shared_ptr<Material>& material,
                          std::string_view colorKey) {
    std::string shader;
    // This must come first, since a new material replaces the old one with all its settings.
    // Without "shader" the fields go into the material passed in, which must not be null, and
    // everyone sharing it sees the change.
    if (f.Read("shader", shader)) {
        try {
            material = Create(shader);
        } catch (const std::invalid_argument& e) {
            f.Fail("shader", e.what());
        }
    }
    AssetRef tex;
    if (f.Read("texture", tex)) {
        try {
            material->texture = Runtime::Current().Get<GraphicsServer>().sprites().LoadPicture(tex);
            // Set after the load, so a picture that fails to load leaves both texture and
            // textureRef as they were.
            material->textureRef = tex;
        } catch (const std::exception& e) {
            f.Fail("texture", e.what());
        }
    }
    f.Read(colorKey, material->color);
    f.Read("textureOffset", material->textureOffset);
    f.Read("textureScale", material->textureScale);
}

std::string_view Material::shaderName() const {
    return shader == Shader::UnlitColor ? "Unlit/Color" : "Sprites/Default";
}

}  // namespace engine
