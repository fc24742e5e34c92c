#pragma once

#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/play/game_state.h"

class StageGenerator;

/// Runs one play of one stage in the game scene. This part builds the stage when the
/// controller is created, holds the screen state, and runs the fail sequence; it is reached
/// through Instance() by the stage's entities.
/// Template fields: "stageGenerator" (path to the object with the StageGenerator).
class GameManager : public engine::Component {
public:
    ENGINE_COMPONENT(GameManager)

    using GameState = Gravewick::Contexts::Game::GameState;

    /// The controller of the loaded game scene: the first access after a scene load finds it
    /// among the scene's objects and keeps it. Throws std::logic_error when there is none.
    static GameManager& Instance();
    /// The same, or null when no loaded scene has a controller.
    static GameManager* TryInstance();

    engine::Ref<StageGenerator> stageGenerator;

    /// Starts `Game`; leaves it once, for `Fail` or `Clear`.
    GameState gameState() const { return gameState_; }
    void SetGameState(GameState state);

    /// After `delay` seconds of game time, and only if the stage is still being played then,
    /// stops the music, plays "Fail_0" and "Fail_1" and switches to `Fail`. Several pending
    /// sequences may run; the first to finish decides, the others find the state changed.
    void GameFail(double delay);

    /// Why the stage could not be built (the map's refusal), or nothing when it stands.
    const std::optional<std::string>& stageRefusal() const { return stageRefusal_; }

    void Awake() override;
    void OnDestroy() override;
    void Deserialize(engine::FieldReader& fields) override;

private:
    engine::Routine FailSequence(double delay);
    void Refuse(const std::string& why);

    GameState gameState_ = GameState::Game;
    std::optional<std::string> stageRefusal_;
};
