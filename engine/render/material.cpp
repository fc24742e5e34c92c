#include "engine/render/material.h"

#include <stdexcept>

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

std::string_view Material::shaderName() const {
    return shader == Shader::UnlitColor ? "Unlit/Color" : "Sprites/Default";
}

}  // namespace engine
