#include "app/runtime_setup.h"

#include <cctype>
#include <memory>

#include "engine/content/recipe_sound_source.h"
#include "engine/core/asset_source.h"
#include "engine/core/runtime.h"
#include "engine/core/template.h"
#include "game/play/register_game_components.h"
#include "game/save/save_storage.h"

using namespace Gravewick;

namespace Gravewick {

namespace {

// Scenes by name: "<bundle>:scene.json" with the bundle named after the scene in lower case,
// else a built-in one, "builtin:<name>/scene.json" (the engine's "demo" lives there).
std::shared_ptr<const engine::Template> ProvideScene(engine::Runtime& rt, std::string_view name) {
    std::string bundle(name);
    for (char& c : bundle)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const engine::AssetRef& ref : {engine::AssetRef{bundle, "scene.json"},
                                        engine::AssetRef{"builtin", bundle + "/scene.json"}})
        if (rt.assets().TryRead(ref))
            return rt.LoadTemplate(ref);
    return nullptr;
}

}  // namespace

void PrepareRuntime(engine::Runtime& rt, const RuntimeSetup& setup) {
    Gravewick::Save::ConfigureSaves(rt, setup.saveKey, setup.dataDir, setup.language);
    // A layered source: bundles opened later (the loading screen's downloads) join it.
    auto assets = std::make_shared<engine::LayeredAssetSource>();
    assets->Add(std::make_shared<engine::RecipeSoundSource>(
        std::make_shared<engine::FolderAssetSource>(setup.contentDir)));
    rt.SetAssetSource(assets);
    rt.scenes().SetSceneProvider([&rt](std::string_view name) { return ProvideScene(rt, name); });
    RegisterGameComponents(rt.registry());
}

}  // namespace Gravewick
