/*
 * Connects a runtime to the game's saves, assets, scenes and component types, in that order. The
 * caller still sets up window, sound and clock.
 */
#include "app/runtime_setup.h"

#include <memory>

#include "engine/content/recipe_sound_source.h"
#include "engine/core/asset_source.h"
#include "engine/core/runtime.h"
#include "engine/core/template.h"
#include "game/content/scene_provider.h"
#include "game/play/register_game_components.h"
#include "game/save/save_storage.h"

using namespace Gravewick;

namespace Gravewick {

void PrepareRuntime(engine::Runtime& rt, const RuntimeSetup& setup) {
    Gravewick::Save::ConfigureSaves(rt, setup.saveKey, setup.dataDir, setup.language);
    // A layered source: bundles opened later (the loading screen's downloads) join it.
    auto assets = std::make_shared<engine::LayeredAssetSource>();
    // The recipe source wraps the folder source, so the content folder enters the layered source
    // as a single layer that also provides the sounds made from recipes.
    assets->Add(std::make_shared<engine::RecipeSoundSource>(
        std::make_shared<engine::FolderAssetSource>(setup.contentDir)));
    rt.SetAssetSource(assets);
    UseBundleScenes(rt);
    RegisterGameComponents(rt.registry());
}

}  // namespace Gravewick
