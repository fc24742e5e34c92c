#pragma once

#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/template.h"

namespace engine {

/// Builds object trees from template JSON, detached from any scene, so that a broken template
/// throws before anything is placed or any hook runs.
class TemplateBuilder {
public:
    /// The whole tree of one template, with its internal references resolved.
    static std::unique_ptr<GameObject> BuildObject(const Template& tmpl);
    /// Every root object of a scene document.
    static std::vector<std::unique_ptr<GameObject>> BuildScene(const Template& scene);

    /// Places built roots into a scene and runs their Awake and OnEnable.
    static void PlaceScene(std::vector<std::unique_ptr<GameObject>> roots, Scene& scene);
    /// Places a built tree under `parent` (or as a root of the active scene).
    static GameObject& Place(std::unique_ptr<GameObject> object, GameObject* parent);
    /// Makes `child` a child of a tree that is still being built (no hooks run).
    static void AdoptDetached(GameObject& parent, std::unique_ptr<GameObject> child);
};

}  // namespace engine
