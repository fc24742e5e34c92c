/*
 * Installs a provider that turns a scene name into a template, trying a bundle and then the
 * built-in scenes.
 */
#include "game/content/scene_provider.h"

#include <cctype>
#include <memory>
#include <string>

#include "engine/core/asset_source.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_manager.h"
#include "engine/core/template.h"

namespace Gravewick {

void UseBundleScenes(engine::Runtime& rt) {
    // The provider keeps a reference to `rt`, so it must not be called after that runtime is gone.
    rt.scenes().SetSceneProvider(
        [&rt](std::string_view name) -> std::shared_ptr<const engine::Template> {
            std::string bundle(name);
            // tolower is undefined for negative values, hence the unsigned char cast.
            for (char& c : bundle)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            // "Demo" tries "demo:scene.json", then "builtin:demo/scene.json".
            for (const engine::AssetRef& ref :
                 {engine::AssetRef{bundle, "scene.json"},
                  engine::AssetRef{"builtin", bundle + "/scene.json"}})
                if (auto scene = rt.TryLoadTemplate(ref))
                    return scene;
            return nullptr;
        });
}

}  // namespace Gravewick
