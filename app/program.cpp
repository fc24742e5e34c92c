#include "app/program.h"

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/command_line.h"
#include "app/settings.h"
#include "engine/core/asset_source.h"
#include "engine/core/input_script.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/template.h"

namespace Gravewick {

namespace {

// Scenes by name: "demo" is the engine's demo bundle; other names are "<bundle>:scene.json"
// with the bundle named after the scene in lower case.
std::shared_ptr<const engine::Template> ProvideScene(engine::Runtime& rt, std::string_view name) {
    std::string bundle(name);
    for (char& c : bundle)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const engine::AssetRef ref{bundle, "scene.json"};
    if (!rt.assets().TryRead(ref))
        return nullptr;
    return rt.LoadTemplate(ref);
}

}  // namespace

int RunProgram(const CommandLine& cl, const Settings& settings) {
    engine::Runtime rt;
    if (cl.width && cl.height)
        rt.SetScreenSize(*cl.width, *cl.height);
    if (!cl.tracePath.empty())
        rt.trace().Open(cl.tracePath);

    auto assets = std::make_shared<engine::LayeredAssetSource>();
    assets->Add(std::make_shared<engine::FolderAssetSource>(settings.contentDir));
    rt.SetAssetSource(assets);
    rt.scenes().SetSceneProvider([&rt](std::string_view name) { return ProvideScene(rt, name); });

    std::optional<engine::InputScript> script;
    if (!cl.inputScript.empty())
        script = engine::InputScript::Load(cl.inputScript);

    rt.trace().Write("run_started", {{"headless", cl.headless}});
    if (!cl.scene.empty()) {
        rt.scenes().LoadScene(cl.scene);
    } else {
        rt.scenes().CreateScene("Empty");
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
    rt.trace().Write("run_ended", {{"frames", frames}, {"exitCode", rt.exitCode()}});
    return rt.exitCode();
}

}  // namespace Gravewick
