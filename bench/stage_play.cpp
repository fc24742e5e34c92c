// A whole stage played headless, from loading the game scene to the clear: stage 1 of the real
// content for a new player (its tutorial page, a lob onto the crate, a flat throw at the
// walker), at the program's fixed 1/30 s frames with no drawing target. The counter
// `realtime_factor` is game seconds played per wall-clock second. Every save write syncs its
// file (and each frame's writes their folder, once), which on a busy disk costs as much as the
// play, so the saves live either in the system's temporary folder (argument 0, as the program
// writes them) or in /dev/shm (argument 1, the play alone); the difference is what the clear's
// three writes cost. Resetting to a new player between plays is not timed; the first play,
// which decodes the pictures later plays find kept, is timed apart (`first_play_ms`). The
// counter `frames` is the whole frame count of one play; a play that takes another count
// than the first fails the run, since the same input must play the same way.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/audio/audio_server.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/content/recipe_sound_source.h"
#include "engine/core/asset_source.h"
#include "engine/core/input_script.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_manager.h"
#include "game/content/model_manager.h"
#include "game/content/scene_provider.h"
#include "game/play/game_manager.h"
#include "game/play/register_game_components.h"
#include "game/save/player_manager.h"
#include "game/save/save_storage.h"

// Under callgrind (--collect-atstart=no) only the timed plays are counted.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define GRAVEWICK_TOGGLE_COLLECT() CALLGRIND_TOGGLE_COLLECT
#else
#define GRAVEWICK_TOGGLE_COLLECT() ((void)0)
#endif

using namespace Gravewick;
using namespace Gravewick::Save;

namespace {

constexpr double kFrame = 1.0 / 30;
constexpr int kMaxFrames = 30 * 120;
constexpr int kStage = 1;
constexpr const char* kClearStageOne = R"(
5 tap 960 540
25 drag 900 500 610 632 8
65 drag 900 500 520 560 8
)";

/// A folder under the system's temporary folder for the run's save files, removed afterwards.
class SaveFolder {
public:
    explicit SaveFolder(const std::filesystem::path& parent) {
        std::string pattern = (parent / "gravewick-bench-XXXXXX").string();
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

void BM_StageOneEntryToClear(benchmark::State& state) {
    const bool inMemory = state.range(0) == 1;
    if (inMemory && !std::filesystem::is_directory("/dev/shm")) {
        state.SkipWithError("no /dev/shm on this system");
        return;
    }
    SaveFolder folder(inMemory ? std::filesystem::path("/dev/shm")
                               : std::filesystem::temp_directory_path());
    engine::Runtime rt;
    // The date and the random numbers are pinned as the program's --now and --seed do.
    rt.clock().Pin(engine::Clock::TicksFromDate(2026, 3, 1, 12), 0, /*followFrames=*/true);
    rt.random().Seed(1);
    Gravewick::Save::ConfigureSaves(rt, "Bnch!k3y", folder.path());
    rt.SetAssetSource(std::make_shared<engine::RecipeSoundSource>(
        std::make_shared<engine::FolderAssetSource>(GRAVEWICK_SOURCE_DIR "/assets")));
    UseBundleScenes(rt);
    RegisterGameComponents(rt.registry());
    rt.Get<engine::AudioServer>().UseBackend(std::make_unique<engine::SilentAudioBackend>());
    rt.scenes().CreateScene("Empty");
    bool loaded = false;
    ModelManager::Instance().LoadAll([&] { loaded = true; });
    for (int i = 0; i < 60 && !loaded; ++i)
        rt.Frame(kFrame);
    if (!loaded) {
        state.SkipWithError("the game's tables did not load");
        return;
    }
    const StageData* stage = ModelManager::Instance().StageDataContainer()->FindById(kStage);
    if (!stage) {
        state.SkipWithError("the stage table has no stage 1");
        return;
    }
    const auto script = engine::InputScript::Parse(kClearStageOne, "stage 1 script");

    // One play of the stage, from the scene load to the clear; its frame count, or 0 with the
    // benchmark's error set.
    PlayerManager& player = PlayerManager::Instance();
    auto play = [&]() -> int {
        player.SetStageData(stage);
        player.FirstGame = true;
        rt.scenes().LoadScene("Game");
        rt.Frame(kFrame);
        GameManager& game = GameManager::Instance();
        int frame = 1;
        for (; frame <= kMaxFrames && game.gameState() == GameManager::GameState::Game; ++frame) {
            script.Feed(frame, rt.input());
            rt.Frame(kFrame);
        }
        if (game.gameState() != GameManager::GameState::Clear) {
            state.SkipWithError("the scripted throws did not clear stage 1");
            return 0;
        }
        return frame;
    };

    // A new player's records, their folder synced here rather than at the end of the play's
    // first frame, so the reset stays out of the timing.
    auto newPlayer = [&] {
        player.WriteNewPlayer();
        rt.Get<Gravewick::Save::SaveStorage>().FlushFolder();
    };

    // The first play of a run decodes the stage's pictures and reads its templates, which
    // later plays find kept; it is timed on its own.
    newPlayer();
    const auto firstStart = std::chrono::steady_clock::now();
    const int64_t framesPerPlay = play();  // every play of the same input takes the same frames
    const std::chrono::duration<double, std::milli> firstPlay =
        std::chrono::steady_clock::now() - firstStart;
    if (framesPerPlay == 0)
        return;

    double gameSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        newPlayer();
        state.ResumeTiming();
        GRAVEWICK_TOGGLE_COLLECT();
        const int frame = play();
        GRAVEWICK_TOGGLE_COLLECT();
        if (frame == 0)
            return;
        if (frame != framesPerPlay) {
            state.SkipWithError(("a play took " + std::to_string(frame) +
                                 " frames where the first took " + std::to_string(framesPerPlay))
                                    .c_str());
            return;
        }
        gameSeconds += frame * kFrame;
    }
    state.SetLabel(inMemory ? "saves in /dev/shm"
                            : "saves in " + std::filesystem::temp_directory_path().string());
    state.counters["realtime_factor"] =
        benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["game_s_per_play"] =
        benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
    state.counters["frames"] = static_cast<double>(framesPerPlay);
    state.counters["first_play_ms"] = firstPlay.count();
}
BENCHMARK(BM_StageOneEntryToClear)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
