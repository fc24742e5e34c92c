#include "game/play/stage_jump.h"

#include <algorithm>
#include <memory>

#include "engine/core/asset_source.h"
#include "engine/core/routine.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_manager.h"
#include "game/content/model_manager.h"
#include "game/play/game_manager.h"
#include "game/save/player_manager.h"
#include "game/save/save_error.h"

using namespace Gravewick::Save;

namespace Gravewick {

namespace {

using Refused = std::function<void(const std::string&)>;

// The chosen stage, or the reason there is none.
std::optional<Gravewick::StageData> ChooseStage(const StageJump& jump, std::string& why) {
    if (!jump.mapPath.empty()) {
        auto text = engine::ReadFileBytes(jump.mapPath);
        if (!text) {
            why = "cannot read the stage map file " + jump.mapPath;
            return std::nullopt;
        }
        Gravewick::StageData stage;
        stage.Map = std::move(*text);
        stage.FromFile = true;
        return stage;
    }
    const auto& table = ModelManager::Instance().StageDataContainer();
    const Gravewick::StageData* row = table ? table->FindById(jump.stage.value_or(0)) : nullptr;
    if (!row) {
        why = "no stage " + std::to_string(jump.stage.value_or(0)) + " in the stage table (" +
              std::to_string(table ? table->Count() : 0) + " stages)";
        return std::nullopt;
    }
    return *row;
}

engine::Routine Steps(StageJump jump, const Refused& refused);

// Whatever stops the start ends the run with its message: a start that fails must never look
// like a run that went well.
engine::Routine Jump(StageJump jump, Refused refused) {
    try {
        co_await Steps(std::move(jump), refused);
    } catch (const std::exception& e) {
        refused(std::string("the start failed: ") + e.what());
    }
}

engine::Routine Steps(StageJump jump, const Refused& refused) {
    bool loaded = false;
    std::string contentError;
    co_await ModelManager::Instance().Load(
        [&loaded] { loaded = true; },
        [&contentError](const std::string& why) { contentError = why; });
    if (!loaded) {
        refused("the game's tables could not be loaded: " + contentError);
        co_return;
    }
    std::string why;
    std::optional<Gravewick::StageData> stage;
    try {
        PlayerManager& player = PlayerManager::Instance();
        // Past the loading screen, so its save set-up happens here: an incomplete set
        // becomes a new player's.
        player.PrepareSaveFiles();
        if (jump.continuePlay && !jump.stage && jump.mapPath.empty()) {
            const auto& table = ModelManager::Instance().StageDataContainer();
            const int last = table && table->Count() > 0 ? static_cast<int>(table->Count()) - 1 : 0;
            jump.stage = std::clamp(player.Stage(), 0, last);
        }
        stage = ChooseStage(jump, why);
        if (!stage) {
            refused(why);
            co_return;
        }
        player.SetStageData(&*stage);
        player.FirstGame = true;
    } catch (const Gravewick::Save::SaveError& e) {
        refused(std::string("the player manager cannot take the stage: ") + e.what());
        co_return;
    }

    auto load =
        engine::Runtime::Current().scenes().LoadSceneAsync("Game", engine::LoadSceneMode::Single);
    // The routine's own `load` keeps the operation alive; the predicate holds no owner.
    const engine::SceneOperation* operation = load.get();
    co_await engine::Until([operation] { return operation->isDone; });
    if (!load->error.empty()) {
        refused("the scene \"Game\" could not be opened: " + load->error);
        co_return;
    }
    GameManager* game = GameManager::TryInstance();
    if (!game) {
        refused("the scene \"Game\" has no game controller");
    } else if (game->stageRefusal()) {
        refused(jump.mapPath.empty() ? *game->stageRefusal()
                                     : jump.mapPath + ": " + *game->stageRefusal());
    }
}

}  // namespace

void StartStageJump(StageJump jump, std::function<void(const std::string& why)> refused) {
    // The model manager lives across scene loads, so the jump's routine survives opening
    // the game scene.
    ModelManager::Instance().StartRoutine(Jump(std::move(jump), std::move(refused)));
}

}  // namespace Gravewick
