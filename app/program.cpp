#include "app/program.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/command_line.h"
#include "app/settings.h"
#include "engine/audio/audio_server.h"
#include "engine/content/bundle_manifest.h"
#include "engine/content/recipe_sound_source.h"
#include "engine/content/zip_bundle_source.h"
#include "engine/core/asset_source.h"
#include "engine/core/input_script.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/template.h"
#include "engine/render/graphics_server.h"
#include "engine/render/window.h"
#include "engine/util/json_error.h"
#include "game/play/register_game_components.h"
#include "game/play/stage_jump.h"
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
    engine::BundleManifest manifest;
    try {
        manifest = engine::BundleManifest::Parse(*manifestText);
    } catch (const engine::JsonMappingError& e) {
        throw std::runtime_error("--bundles: " + (platform / "manifest.json").string() + ": " +
                                 e.what());
    }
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

int RunProgram(const CommandLine& cl, const Settings& settings) {
    engine::Runtime rt;
    Gravewick::Save::ConfigureSaves(rt, settings.saveKey, settings.dataDir, settings.language);
    // Before anything runs: a game that cannot save must not be played.
    Gravewick::Save::CheckSaveFolderWritable(settings.dataDir);
    if (cl.width && cl.height)
        rt.SetScreenSize(*cl.width, *cl.height);
    if (!cl.tracePath.empty())
        rt.trace().Open(cl.tracePath);

    // Built archives first when asked for; the content folder serves the built-in assets and,
    // while developing, every bundle, with sounds made from their recipes.
    auto assets = std::make_shared<engine::LayeredAssetSource>();
    if (!cl.bundlesDir.empty())
        AddBundleArchives(*assets, cl.bundlesDir);
    assets->Add(std::make_shared<engine::RecipeSoundSource>(
        std::make_shared<engine::FolderAssetSource>(settings.contentDir)));
    rt.SetAssetSource(assets);
    rt.scenes().SetSceneProvider([&rt](std::string_view name) { return ProvideScene(rt, name); });
    RegisterGameComponents(rt.registry());
    rt.Get<engine::AudioServer>().Configure(cl.headless);

    // A window shows every frame; headless runs draw offscreen, and only the frames asked for.
    auto& graphics = rt.Get<engine::GraphicsServer>();
    if (!cl.headless)
        graphics.OpenWindow("Gravewick");
    else if (!cl.screenshots.empty())
        graphics.OpenOffscreen();
    for (const auto& shot : cl.screenshots)
        graphics.RequestScreenshot(shot.frame, shot.path);

    std::optional<engine::InputScript> script;
    if (!cl.inputScript.empty())
        script = engine::InputScript::Load(cl.inputScript);

    rt.trace().Write("run_started", {{"headless", cl.headless}});
    if (!cl.scene.empty()) {
        rt.scenes().LoadScene(cl.scene);
    } else if (cl.stage || !cl.mapPath.empty()) {
        // The game's tables come from the content folder; the jump opens the game scene.
        rt.scenes().CreateScene("Empty");
        StartStageJump({cl.stage, cl.mapPath}, [&rt](const std::string& why) {
            std::fprintf(stderr, "gravewick: %s\n", why.c_str());
            rt.Quit(2);
        });
    } else {
        // No loading screen or lobby yet: a plain start continues the player's game.
        rt.scenes().CreateScene("Empty");
        StartStageJump({std::nullopt, "", true}, [&rt](const std::string& why) {
            std::fprintf(stderr, "gravewick: %s\n", why.c_str());
            rt.Quit(2);
        });
    }

    const double frameSeconds = 1.0 / engine::kTargetFrameRate;
    auto last = std::chrono::steady_clock::now();
    int64_t frames = 0;
    while (!rt.quitRequested()) {
        if (cl.frames && frames >= *cl.frames)
            break;
        const int64_t next = rt.time().frameCount + 1;
        if (script)
            script->Feed(next, rt.input());
        if (auto* window = graphics.window(); window && !window->PumpEvents(rt.input()))
            rt.Quit(0);
        if (rt.quitRequested())
            break;
        double dt = frameSeconds;
        if (!cl.headless) {
            // Keep to the target rate; a slow frame is measured as it was.
            auto due = last + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                  std::chrono::duration<double>(frameSeconds));
            std::this_thread::sleep_until(due);
            auto now = std::chrono::steady_clock::now();
            dt = std::chrono::duration<double>(now - last).count();
            last = now;
        }
        rt.Frame(dt);
        ++frames;
    }
    for (const auto& shot : graphics.pendingScreenshots()) {
        engine::LogError("screenshot " + shot.path + " of frame " + std::to_string(shot.frame) +
                         " was not taken: the run ended after frame " + std::to_string(frames) +
                         " (frames count from 1)");
        if (rt.exitCode() == 0)  // a refused stage keeps its own exit code
            rt.Quit(1);
    }
    rt.trace().Write("run_ended", {{"frames", frames}, {"exitCode", rt.exitCode()}});
    return rt.exitCode();
}

}  // namespace Gravewick
