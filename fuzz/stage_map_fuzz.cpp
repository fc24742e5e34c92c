// Any text as a stage map, built with the game's own entity table and templates: the stage
// builds whole and runs a few frames, or it is refused with a MapError and nothing of it is
// left; never a crash or a half-built stage.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "engine/audio/audio_server.h"
#include "engine/core/asset_source.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_manager.h"
#include "game/content/table_reader.h"
#include "game/play/register_game_components.h"
#include "game/stage/entity.h"
#include "game/stage/map_reader.h"
#include "game/stage/stage_generator.h"

using namespace Gravewick;

namespace {

// The light runtime a stage needs: components, the content folder, silence, one scene.
struct StageRuntime {
    engine::Runtime rt;
    StageGenerator* generator = nullptr;

    StageRuntime() {
        rt.SetAssetSource(
            std::make_shared<engine::FolderAssetSource>(GRAVEWICK_SOURCE_DIR "/assets"));
        RegisterGameComponents(rt.registry());
        rt.Get<engine::AudioServer>().Configure(true);
        rt.scenes().CreateScene("Game");
        generator = &rt.scenes()
                         .activeScene()
                         .CreateObject("StageGenerator")
                         .AddComponent<StageGenerator>();
        generator->entityDataContainer =
            LoadTable<EntityDataContainer>(rt.assets(), {"game", "EntityDataContainer.json"});
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static StageRuntime world;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        world.generator->BuildMapText(text, "fuzz");
        for (int i = 0; i < 3; ++i)
            world.rt.Frame(1.0 / 30);
    } catch (const MapError&) {
        if (!world.generator->entities.empty() ||
            !world.rt.scenes().FindObjectsOfType<Entity>(true).empty())
            std::abort();  // a refused map left part of itself behind
    }
    world.generator->DestroyBuilt();
    world.rt.Frame(1.0 / 30);
    return 0;
}
