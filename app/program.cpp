#include "app/program.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>

#include "app/command_line.h"
#include "app/install_layout.h"
#include "app/runtime_setup.h"
#include "app/settings.h"
#include "app/window_state.h"
#include "engine/audio/audio_server.h"
#include "engine/content/bundle_delivery.h"
#include "engine/content/http_transfer.h"
#include "engine/core/input_script.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/graphics_server.h"
#include "engine/render/window.h"
#include "engine/services/platform_services.h"
#include "engine/util/date_time.h"
#include "game/content/bundle_manager.h"
#include "game/content/content_error.h"
#include "game/play/game_manager.h"
#include "game/play/map_file_watch.h"
#include "game/play/stage_jump.h"
#include "game/save/save_error.h"
#include "game/save/save_storage.h"

using namespace Gravewick;

namespace Gravewick {

namespace {

void RefuseRun(engine::Runtime& rt, const std::string& why) {
    std::fprintf(stderr, "gravewick: %s\n", why.c_str());
    rt.Quit(2);
}

constexpr int64_t kWatchFrames = 10;  ///< a third of a second between looks at a watched map

// While a map is being edited a half-written save is normal: it is told once, never fatal.
void ReloadChangedMap(MapFileWatch& watch) {
    GameManager* game = GameManager::TryInstance();
    if (!game || !game->built())
        return;
    const std::optional<std::string> text = watch.Changed();
    if (!text)
        return;
    if (const auto why = game->ReplayMap(*text, watch.path()))
        std::fprintf(stderr, "gravewick: %s (the last good stage plays on)\n", why->c_str());
    else
        std::fprintf(stderr, "gravewick: %s rebuilt\n", watch.path().c_str());
}

}  // namespace

int RunProgram(const CommandLine& cl, const Settings& settings) {
    engine::Runtime rt;
    // The content folder serves the built-in assets and, on development starts that skip the
    // loading screen, every bundle. Bundles that the loading screen fetched join this lookup
    // as they are opened.
    PrepareRuntime(rt, {settings.contentDir.string(), settings.saveKey, settings.dataDir.string(),
                        settings.language});
    // Before anything runs: a game that cannot save must not be played.
    Gravewick::Save::CheckSaveFolderWritable(settings.dataDir);
    if (cl.width && cl.height)
        rt.SetScreenSize(*cl.width, *cl.height);
    if (!cl.tracePath.empty())
        rt.trace().Open(cl.tracePath);
    // The date, the time of day and the random numbers are the run's input like the touches:
    // both can be given, and the trace records them either way so any run can be replayed.
    if (cl.nowUtcTicks)
        rt.clock().Pin(*cl.nowUtcTicks, cl.nowOffsetMinutes, /*followFrames=*/true);
    const uint64_t seed =
        cl.seed ? *cl.seed : (uint64_t{std::random_device{}()} << 32) | std::random_device{}();
    rt.random().Seed(seed);
    const int offset = rt.clock().localOffsetMinutes();
    const engine::DateTime started =
        offset == 0 ? engine::DateTime::FromTicks(rt.clock().UtcTicks(), engine::DateTimeKind::Utc)
                    : engine::DateTime::FromTicks(rt.clock().LocalTicks(),
                                                  engine::DateTimeKind::Local, offset);

    // Bundles download into the cache from the bundle server, or from a folder of built archives
    // (--bundles, or the packed bundles an installed program ships) through the same downloader.
    rt.Get<engine::BundleDelivery>().SetCacheFolder(settings.cacheDir / "bundles");
    rt.Get<engine::BundleDelivery>().SetFinishWorkEachFrame(cl.headless);
    rt.Get<engine::PlatformServices>().SetPushInbox(settings.pushInbox);
    std::string bundleUrl = settings.bundleServer;
    std::filesystem::path localBundles = cl.bundlesDir;
    if (localBundles.empty())
        localBundles = PackedBundlesDir(settings.contentDir);  // an installed program's own
    if (!localBundles.empty()) {
        bundleUrl = engine::FileUrl(localBundles);
        bundleUrl.pop_back();  // used with a trailing "/" added
    }

    // A window shows every frame; headless runs draw offscreen, and only the frames asked for.
    auto& graphics = rt.Get<engine::GraphicsServer>();
    const std::filesystem::path windowFile = settings.dataDir / WindowState::kFileName;
    WindowState windowState;
    if (!cl.headless) {
        windowState = WindowState::Load(windowFile);
        graphics.OpenWindow("Gravewick", {windowState.width, windowState.height,
                                          windowState.fullscreen || cl.fullscreen});
    } else if (!cl.screenshots.empty())
        graphics.OpenOffscreen();
    for (const auto& shot : cl.screenshots)
        graphics.RequestScreenshot(shot.frame, shot.path);
    // After the window: without a display the run ends before the sound device is tried.
    rt.Get<engine::AudioServer>().Configure(cl.headless);

    std::optional<engine::InputScript> script;
    if (!cl.inputScript.empty())
        script = engine::InputScript::Load(cl.inputScript);

    rt.trace().Write("run_started",
                     {{"headless", cl.headless}, {"now", started.ToString()}, {"seed", seed}});
    if (!cl.scene.empty()) {
        rt.scenes().LoadScene(cl.scene);
    } else if (cl.stage || !cl.mapPath.empty()) {
        // The game's tables come from the content folder; the jump opens the game scene.
        rt.scenes().CreateScene("Empty");
        StartStageJump({cl.stage, cl.mapPath},
                       [&rt](const std::string& why) { RefuseRun(rt, why); });
    } else {
        // A plain start: the loading screen checks and fetches the bundles, then the splash.
        rt.scenes().LoadScene("Loading");
        BundleManager::Instance().SetUrl(bundleUrl);
    }

    std::optional<MapFileWatch> watch;
    if (cl.watch)
        watch.emplace(cl.mapPath);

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
        if (watch && rt.time().frameCount % kWatchFrames == 0)
            ReloadChangedMap(*watch);
        try {
            rt.Frame(dt);
        } catch (const Save::SaveError& e) {
            // Saves or tables the game cannot read are refused input, wherever the run met them.
            RefuseRun(rt, e.what());
            break;
        } catch (const ContentError& e) {
            RefuseRun(rt, e.what());
            break;
        }
        ++frames;
    }
    if (const engine::Window* window = graphics.window()) {
        // Only whole frames ran; the window's state is the one thing written on the way out.
        const WindowState now{window->windowedWidth(), window->windowedHeight(),
                              window->fullscreen()};
        if (!(now == windowState)) {
            try {
                now.Save(windowFile);
            } catch (const std::exception& e) {
                engine::LogWarning(e.what());
            }
        }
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
