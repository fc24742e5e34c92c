// One fixed step of the busiest shipped stage (the one with the most map entries, ropes and
// effectors counted alike): the effectors' FixedUpdate, the physics step and its contacts, run
// through the frame loop with frames of exactly one step and no drawing target. The stage is
// built once and left to play for a second first, so ropes, belts and riders are settled.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/audio/audio_server.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/core/asset_source.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_manager.h"
#include "engine/physics/physics_components.h"
#include "engine/render/register_render_components.h"
#include "game/content/model_manager.h"
#include "game/content/stage_data.h"
#include "game/content/table_reader.h"
#include "game/stage/map_reader.h"
#include "game/stage/register_stage_components.h"
#include "game/stage/stage_generator.h"

using namespace Gravewick;

namespace {

void BM_BusiestStageFixedStep(benchmark::State& state) {
    engine::Runtime rt;
    rt.SetAssetSource(std::make_shared<engine::FolderAssetSource>(GRAVEWICK_SOURCE_DIR "/assets"));
    engine::RegisterRenderComponents(rt.registry());
    engine::RegisterPhysicsComponents(rt.registry());
    RegisterStageComponents(rt.registry());
    rt.scenes().CreateScene("Game");
    rt.Get<engine::AudioServer>().UseBackend(std::make_unique<engine::SilentAudioBackend>());
    ModelManager::Instance().SetEffectDataContainer(LoadTable<EffectDataContainer>(
        rt.assets(), {"builtin", "Container/EffectDataContainer.json"}));

    auto stages = LoadTable<StageDataContainer>(rt.assets(), {"stage", "StageDataContainer.json"});
    const StageData* busiest = nullptr;
    size_t most = 0;
    for (const StageData& s : stages->ListItem) {
        const MapData map = ParseMapData(s.Map, "stage " + std::to_string(s.ID));
        const size_t n = map.Entities->size() + map.PhysicsEffectors->size();
        if (n > most)
            most = n, busiest = &s;
    }
    if (!busiest) {
        state.SkipWithError("the stage table has no stage");
        return;
    }
    auto& generator =
        rt.scenes().activeScene().CreateObject("StageGenerator").AddComponent<StageGenerator>();
    generator.entityDataContainer =
        LoadTable<EntityDataContainer>(rt.assets(), {"game", "EntityDataContainer.json"});
    const std::string name = "stage " + std::to_string(busiest->ID);
    generator.MapGenerator(ParseMapData(busiest->Map, name), name);
    for (int i = 0; i < 50; ++i)
        rt.Frame(0.02);

    for (auto _ : state)
        rt.Frame(0.02);
    state.SetLabel(name + ", " + std::to_string(most) + " entries");
}
BENCHMARK(BM_BusiestStageFixedStep);

}  // namespace

BENCHMARK_MAIN();
