// The lobby of the real content for a new player, drawn offscreen at 1920 × 1080 with the
// software renderer: opening the scene up to its first drawn frame (the lobby master tree,
// the island list, pictures decoded and cached after the first iteration), and one frame
// of the lobby at rest, drawn every frame (argument 0) or left undrawn when nothing changed, as
// a window does (argument 1).
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/audio/audio_server.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/content/recipe_sound_source.h"
#include "engine/core/asset_source.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_manager.h"
#include "engine/render/graphics_server.h"
#include "game/content/model_manager.h"
#include "game/content/scene_provider.h"
#include "game/lobby/lobby_master_view.h"
#include "game/play/register_game_components.h"
#include "game/save/player_manager.h"
#include "game/save/save_storage.h"

using namespace Gravewick;
using namespace Gravewick::Save;

namespace {

constexpr double kFrame = 1.0 / 30;

class SaveFolder {
public:
    SaveFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "gravewick-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot create a temporary folder from " + pattern);
        path_ = pattern;
    }
    ~SaveFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    SaveFolder(const SaveFolder&) = delete;
    SaveFolder& operator=(const SaveFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A runtime over the content folder with the tables loaded and a new player's saves.
struct LobbyWorld {
    SaveFolder folder;
    engine::Runtime rt;
    bool ready = false;

    LobbyWorld() {
        Gravewick::Save::ConfigureSaves(rt, "Bnch!k3y", folder.path());
        rt.SetAssetSource(std::make_shared<engine::RecipeSoundSource>(
            std::make_shared<engine::FolderAssetSource>(GRAVEWICK_SOURCE_DIR "/assets")));
        UseBundleScenes(rt);
        RegisterGameComponents(rt.registry());
        rt.Get<engine::AudioServer>().UseBackend(std::make_unique<engine::SilentAudioBackend>());
        auto& gfx = rt.Get<engine::GraphicsServer>();
        gfx.OpenOffscreen();
        gfx.SetDrawEveryFrame(true);
        rt.scenes().CreateScene("Empty");
        ModelManager::Instance().LoadAll([this] { ready = true; });
        for (int i = 0; i < 60 && !ready; ++i)
            rt.Frame(kFrame);
        PlayerManager::Instance().WriteNewPlayer();
        PlayerManager::Instance().FirstLobby = true;
    }
    // Loads the lobby and runs frames until it is built and drawn.
    bool OpenLobby() {
        rt.scenes().LoadScene("Lobby");
        for (int i = 0; i < 10; ++i) {
            rt.Frame(kFrame);
            if (LobbyMasterView* view = LobbyMasterView::TryInstance();
                view && view->LobbyMasterContext)
                return true;
        }
        return false;
    }
};

void BM_LobbySceneToFirstFrame(benchmark::State& state) {
    LobbyWorld world;
    if (!world.ready) {
        state.SkipWithError("the game's tables did not load");
        return;
    }
    for (auto _ : state) {
        if (!world.OpenLobby()) {
            state.SkipWithError("the lobby was not built");
            return;
        }
    }
}
BENCHMARK(BM_LobbySceneToFirstFrame)->Unit(benchmark::kMillisecond);

void BM_LobbyFrameAtRest(benchmark::State& state) {
    LobbyWorld world;
    world.rt.Get<engine::GraphicsServer>().SetSkipUnchangedFrames(state.range(0) == 1);
    if (!world.ready || !world.OpenLobby()) {
        state.SkipWithError("the lobby was not built");
        return;
    }
    for (int i = 0; i < 30; ++i)  // the map's first scroll tween settles
        world.rt.Frame(kFrame);
    for (auto _ : state)
        world.rt.Frame(kFrame);
}
BENCHMARK(BM_LobbyFrameAtRest)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A new player's lobby opened and run for two seconds, drawn every frame: without the
// attendance calendar (argument 0), or as the run's first lobby, whose calendar opens, grants
// its first day by mail and stamps it (argument 1).
void BM_NewPlayersLobbyTwoSeconds(benchmark::State& state) {
    LobbyWorld world;
    if (!world.ready) {
        state.SkipWithError("the game's tables did not load");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        PlayerManager::Instance().WriteNewPlayer();
        PlayerManager::Instance().FirstLobby = state.range(0) == 0;
        state.ResumeTiming();
        if (!world.OpenLobby()) {
            state.SkipWithError("the lobby was not built");
            return;
        }
        for (int i = 0; i < 60; ++i)
            world.rt.Frame(kFrame);
    }
}
BENCHMARK(BM_NewPlayersLobbyTwoSeconds)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
