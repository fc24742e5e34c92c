#include "app/program.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/command_line.h"
#include "app/runtime_setup.h"
#include "app/settings.h"
#include "engine/core/input_script.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/graphics_server.h"
#include "engine/render/window.h"
#include "game/play/stage_jump.h"

namespace Gravewick {

int RunProgram(const CommandLine& cl, const Settings& settings) {
    engine::Runtime rt;
    if (cl.width && cl.height)
        rt.SetScreenSize(*cl.width, *cl.height);
    if (!cl.tracePath.empty())
        rt.trace().Open(cl.tracePath);
    PrepareRuntime(rt, {settings.contentDir.string(), cl.bundlesDir, settings.saveKey,
                        settings.dataDir.string(), cl.headless});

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
