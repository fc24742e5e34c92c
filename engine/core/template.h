#pragma once

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/vec3.h"

namespace engine {

class GameObject;
class Scene;

/// A parsed object template (prefab) or scene document: JSON plus where it came from.
/// Object entries have "name", "tag", "active", "position", "rotation", "scale",
/// "components" (each with "type" and its fields), "children", and optionally "template"
/// (an asset reference to another template this entry instantiates and extends).
/// A scene document is { "name": …, "objects": [ entries ] }.
class Template {
public:
    Template(std::string origin, nlohmann::json document);
    ~Template();
    /// Parses JSON text; throws TemplateError naming `origin` when it is not valid JSON.
    static std::shared_ptr<const Template> Parse(std::string origin, const std::string& text);

    const std::string& origin() const { return origin_; }
    const nlohmann::json& document() const { return *document_; }

private:
    std::string origin_;
    std::unique_ptr<nlohmann::json> document_;
};

/// Builds a fresh object tree from a template under `parent` (or as a root of the active
/// scene), placed at the template's own pose. Awake and OnEnable run before it returns.
/// Throws TemplateError (unknown component type, bad field, dangling path) and builds nothing.
GameObject& Instantiate(const Template& tmpl, GameObject* parent = nullptr);
/// The same, at a world position and rotation (degrees).
GameObject& Instantiate(const Template& tmpl, Vec3 position, float rotation,
                        GameObject* parent = nullptr);

}  // namespace engine
