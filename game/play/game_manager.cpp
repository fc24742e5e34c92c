#include "game/play/game_manager.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/asset_source.h"
#include "engine/core/field_reader.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_manager.h"
#include "engine/core/template_error.h"
#include "engine/core/trace.h"
#include "game/content/sound_manager.h"
#include "game/stage/map_reader.h"
#include "game/stage/stage_generator.h"

namespace {

engine::Ref<GameManager>& Kept() {
    static engine::Ref<GameManager> kept;
    return kept;
}

}  // namespace

GameManager* GameManager::TryInstance() {
    if (GameManager* kept = Kept().get())
        return kept;
    if (!engine::Runtime::HasCurrent())
        return nullptr;
    GameManager* found = engine::Runtime::Current().scenes().FindObjectOfType<GameManager>(true);
    Kept() = engine::MakeRef(found);
    return found;
}

GameManager& GameManager::Instance() {
    if (GameManager* game = TryInstance())
        return *game;
    throw std::logic_error("no game controller (GameManager) in the loaded scenes");
}

void GameManager::Deserialize(engine::FieldReader& fields) {
    fields.ReadRef("stageGenerator", stageGenerator);
}

void GameManager::Awake() {
    Kept() = engine::MakeRef(this);
    StageGenerator* generator = stageGenerator.get();
    if (!generator)
        return;
    try {
        generator->MapGenerator();
    } catch (const MapError& e) {
        Refuse(e.what());
    } catch (const engine::TemplateError& e) {
        Refuse(e.what());
    } catch (const engine::AssetError& e) {
        Refuse(e.what());
    }
}

void GameManager::Refuse(const std::string& why) {
    // Nothing of the stage was built; the map's author reads why.
    stageRefusal_ = why;
    engine::LogError("content error: " + why);
}

void GameManager::OnDestroy() {
    if (Kept().get() == this)
        Kept() = {};
}

void GameManager::SetGameState(GameState state) {
    if (state == gameState_)
        return;
    gameState_ = state;
    engine::TraceEvent("game_state", {{"state", std::string(engine::EnumToName(state))}});
}

void GameManager::GameFail(double delay) {
    StartRoutine(FailSequence(delay));
}

engine::Routine GameManager::FailSequence(double delay) {
    co_await engine::Wait(delay);
    if (gameState_ != GameState::Game)
        co_return;
    SoundManager::StopBackground();
    SoundManager::PlayEffect("Fail_0");
    SoundManager::PlayEffect("Fail_1");
    SetGameState(GameState::Fail);
}
