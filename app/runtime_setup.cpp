#include "app/runtime_setup.h"

#include <cctype>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "engine/audio/audio_server.h"
#include "engine/content/bundle_manifest.h"
#include "engine/content/recipe_sound_source.h"
#include "engine/content/zip_bundle_source.h"
#include "engine/core/asset_source.h"
#include "engine/core/runtime.h"
#include "engine/core/template.h"
#include "game/play/register_game_components.h"
#include "game/save/save_storage.h"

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

// The archives that gravewick-bundle wrote to DIR/linux, as named by its manifest.
void AddBundleArchives(engine::LayeredAssetSource& assets, const std::filesystem::path& dir) {
    const std::filesystem::path platform = dir / std::string(engine::CurrentPlatformName());
    const auto manifestText = engine::ReadFileBytes(platform / "manifest.json");
    if (!manifestText)
        throw std::runtime_error("--bundles: no manifest at " +
                                 (platform / "manifest.json").string() +
                                 " (run gravewick-bundle assets " + dir.string() + " first)");
    const engine::BundleManifest manifest = engine::BundleManifest::Parse(*manifestText);
    for (const auto& entry : manifest.bundles) {
        // A bundle name is a plain file name in the platform folder, never a path.
        const bool plain = !entry.name.empty() && entry.name != "." && entry.name != ".." &&
                           entry.name.find_first_of("/\\") == std::string::npos;
        if (!plain)
            throw std::runtime_error("--bundles: the manifest names a bundle \"" + entry.name +
                                     "\" that is not a plain file name");
        assets.Add(engine::ZipBundleSource::Open(platform / entry.name, entry.name));
    }
}

}  // namespace

void PrepareRuntime(engine::Runtime& rt, const RuntimeSetup& setup) {
    Gravewick::Save::ConfigureSaves(rt, setup.saveKey, setup.dataDir);
    // Built archives first when asked for; the content folder serves the built-in assets and,
    // while developing, every bundle, with sounds made from their recipes.
    auto assets = std::make_shared<engine::LayeredAssetSource>();
    if (!setup.bundlesDir.empty())
        AddBundleArchives(*assets, setup.bundlesDir);
    assets->Add(std::make_shared<engine::RecipeSoundSource>(
        std::make_shared<engine::FolderAssetSource>(setup.contentDir)));
    rt.SetAssetSource(assets);
    rt.scenes().SetSceneProvider([&rt](std::string_view name) { return ProvideScene(rt, name); });
    RegisterGameComponents(rt.registry());
    rt.Get<engine::AudioServer>().Configure(setup.headless);
}

}  // namespace Gravewick
