/*
 * Boots a throwaway runtime on a quiet copy of the setup, runs frames until the table load reports
 * back, and copies the row IDs out before that runtime is destroyed.
 */
#include "tools/gravewick-solve/stage_list.h"

#include <filesystem>
#include <stdexcept>

#include "engine/core/runtime.h"
#include "engine/core/scene_manager.h"
#include "game/content/model_manager.h"

using namespace Gravewick;

std::vector<int> ShippedStageIds(const Gravewick::RuntimeSetup& setup) {
    Gravewick::RuntimeSetup quiet = setup;
    // Reading the tables writes no save file; the folder only has to be named.
    quiet.dataDir = (std::filesystem::temp_directory_path() / "gravewick-solve-tables").string();
    engine::Runtime rt;
    Gravewick::PrepareRuntime(rt, quiet);
    rt.scenes().CreateScene("Empty");
    bool loaded = false;
    ModelManager::Instance().LoadAll([&loaded] { loaded = true; });
    // LoadAll answers through a callback, so frames run until it fires, for at most 300 / 30 = 10
    // simulated seconds.
    for (int i = 0; i < 300 && !loaded; ++i)
        rt.Frame(1.0 / 30);
    const auto& table = ModelManager::Instance().StageDataContainer();
    if (!loaded || !table)
        throw std::runtime_error("the game's tables could not be loaded from " + setup.contentDir);
    std::vector<int> ids;
    for (const auto& row : table->ListItem)
        ids.push_back(row.ID);
    return ids;
}
