// Building a stage of 60 map entries with StageGenerator::MapGenerator() from the game's own
// entity table and templates: one spline ground, crates, planks, decorations, zombies and
// survivors, and a few effectors. The teardown between builds is not measured.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/asset_source.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_manager.h"
#include "engine/physics/physics_components.h"
#include "engine/render/register_render_components.h"
#include "game/content/table_reader.h"
#include "game/stage/entity.h"
#include "game/stage/map_reader.h"
#include "game/stage/register_stage_components.h"
#include "game/stage/stage_generator.h"

using namespace Gravewick;

namespace {

// Includes the ground, so 59 other entries follow it.
constexpr int kEntries = 60;

// The x/y object that the map uses for positions, scales and spline handles alike.
nlohmann::json Vector(float x, float y) {
    return {{"x", x}, {"y", y}};
}

// A map of kEntries entries: the ground, then a mix of the table's kinds in rows.
std::string SixtyEntryMap() {
    // Six points that go round the ground's outline: four along the slightly uneven top from x =
    // -12 to 12, then two at y = -3 leading back. Left and Right are handles 0.8 to either side of
    // a point.
    nlohmann::json points = nlohmann::json::array();
    const float xs[] = {-12, -4, 4, 12, 12, -12};
    const float ys[] = {0, 0.3f, 0, 0.2f, -3, -3};
    for (int i = 0; i < 6; ++i)
        points.push_back({{"Position", Vector(xs[i], ys[i])},
                          {"Left", Vector(-0.8f, 0)},
                          {"Right", Vector(0.8f, 0)},
                          {"Height", 1},
                          {"Type", "Continuous"}});
    nlohmann::json entities = nlohmann::json::array();
    // The ground takes ID 1, which is why the loop below starts at 2.
    entities.push_back({{"ID", 1},
                        {"Name", "Ground_Grass"},
                        {"Type", 2},
                        {"Position", Vector(0, -4)},
                        {"Scale", Vector(1, 1)},
                        {"SortLayer", "Ground"},
                        {"Open", false},
                        {"Points", points}});
    const char* names[] = {"Crate_Wood",       "Zombie_Walker", "Decoration_Tombstone", "Plank",
                           "Crate_Wood_Small", "Zombie_Brute",  "Survivor_Villager",    "Barrel"};
    // Spreads the entries without random numbers, so the map is the same on each run. 7 and 17
    // share no factor, so x goes through all 17 columns from -8 to 8, while y cycles through five
    // rows from -2.5 to 3.9. Entry 2, for example, is a Decoration_Tombstone at (6, 0.7).
    for (int i = 2; i <= kEntries; ++i)
        entities.push_back({{"ID", i},
                            {"Name", names[i % 8]},
                            {"Position", Vector(-8.0f + static_cast<float>((i * 7) % 17),
                                                -2.5f + 1.6f * static_cast<float>(i % 5))},
                            {"Scale", Vector(1, 1)},
                            {"SortLayer", "Object"},
                            {"SortOrder", i}});
    // nlohmann reads a braced list as an object when each item is a pair that starts with a
    // string, and as an array otherwise; the two effectors therefore form an array of objects.
    // Their IDs 4 and 12 are those of two Crate_Wood_Small entries, since both leave 4 when
    // divided by 8.
    const nlohmann::json map = {{"Version", "1.0.0"},
                                {"CameraSize", 5},
                                {"CharacterPosition", Vector(-7, -1.6f)},
                                {"Projectile", {{"Knife", 3}, {"Balloon", 1}}},
                                {"Entities", entities},
                                {"PhysicsEffectors",
                                 {{{"ID", 4}, {"Name", "Rotation"}, {"Speed", 30}},
                                  {{"ID", 12}, {"Name", "Rotation"}, {"Speed", -30}}}}};
    return map.dump();
}

// Prepares the runtime, the generator and the parsed map once, so that the loop times
// MapGenerator() alone. The asset source has to be set before LoadTable, which reads through
// rt.assets().
void BM_MapGenerator60Entries(benchmark::State& state) {
    engine::Runtime rt;
    rt.SetAssetSource(std::make_shared<engine::FolderAssetSource>(GRAVEWICK_SOURCE_DIR "/assets"));
    engine::RegisterRenderComponents(rt.registry());
    engine::RegisterPhysicsComponents(rt.registry());
    RegisterStageComponents(rt.registry());
    rt.scenes().CreateScene("Game");
    auto& generator =
        rt.scenes().activeScene().CreateObject("StageGenerator").AddComponent<StageGenerator>();
    generator.entityDataContainer =
        LoadTable<EntityDataContainer>(rt.assets(), {"game", "EntityDataContainer.json"});
    const MapData map = ParseMapData(SixtyEntryMap(), "bench map");

    for (auto _ : state) {
        generator.MapGenerator(map, "bench map");
        benchmark::DoNotOptimize(generator.entities.data());
        // Teardown off the clock: the objects of this build are destroyed and one frame is run, so
        // the next build does not start on top of them. Slots whose get() is null are passed over.
        state.PauseTiming();
        for (const auto& e : generator.entities)
            if (Entity* entity = e.get())
                engine::Destroy(entity->gameObject());
        rt.Frame(1.0 / 30);
        state.ResumeTiming();
    }
    // Read after the last teardown: this is the number of slots in the list, whether or not their
    // objects still exist.
    state.counters["entities"] = static_cast<double>(generator.entities.size());
}
BENCHMARK(BM_MapGenerator60Entries)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
