#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/vec3.h"
#include "engine/ui/binding/signal.h"
#include "game/content/game_data_enums.h"
#include "game/play/game_state.h"

namespace engine {
class BindingHolder;
class Canvas;
class GameObject;
}  // namespace engine
namespace Gravewick::Contexts::Game {
class GameMasterContext;
}
namespace Gravewick {
struct ScenarioEventData;
class StageGenerator;
class Survivor;
class Zombie;

class Character;

/// Runs one play of one stage in the game scene, from the scene load to the clear or fail:
/// builds the stage and the screen's root context, plays the entry story, counts the clock
/// down, hands the single touch to the thrower, and ends the stage through the fail and clear
/// sequences, which wait in game time (so pausing delays them) and of which the first to
/// finish decides. A clear judges the missions and records the result and the unlock.
///
/// Template fields: "stageGenerator" (path of the StageGenerator), "character" (path of the
/// thrower), "contextHolder" (path of the BindingHolder the root context is bound to),
/// "point_0", "point_1" (paths of the drag markers: where the drag began, under the finger).
/// A controller without a stage generator builds nothing and only runs its sequences.
class GameManager : public engine::Component {
public:
    ENGINE_COMPONENT(GameManager)

    using GameState = Gravewick::Contexts::Game::GameState;

    static constexpr double kClearDelay = 2;         ///< seconds of game time
    static constexpr double kSurvivorFailDelay = 3;  ///< seconds of game time

    /// The controller of the loaded game scene: the first access after a scene load finds it
    /// among the scene's objects and keeps it. Throws std::logic_error when there is none.
    static GameManager& Instance();
    /// The same, or null when no loaded scene has a controller.
    static GameManager* TryInstance();

    std::shared_ptr<Gravewick::Contexts::Game::GameMasterContext> gameMasterContext;
    engine::Ref<engine::BindingHolder> contextHolder;
    engine::Ref<StageGenerator> stageGenerator;
    engine::Ref<Character> character;
    engine::Ref<engine::GameObject> point_0;
    engine::Ref<engine::GameObject> point_1;
    std::vector<engine::Ref<Zombie>> zombies;
    std::vector<engine::Ref<Survivor>> survivors;
    /// Play begins (after any entry story).
    engine::Signal<> OnGameEnter;
    /// The stage is won (after any clear story).
    engine::Signal<> OnGameExit;

    /// Seconds left: the play screen's GameTime.
    float GameTime() const;
    void SetGameTime(float seconds);

    /// The screen state (the root context's GameState).
    GameState gameState() const;
    void SetGameState(GameState state);

    /// After `delay` seconds of game time, and only if the stage is still being played then,
    /// stops the music, plays "Fail_0" and "Fail_1" and switches to `Fail`.
    void GameFail(double delay);
    /// After 2 s of game time, if the stage is still being played: tutorial progress, the
    /// clear story, mission judging and the stage result, `Clear`, the unlock.
    void GameClear();
    /// Raises OnGameEnter.
    void GameEnter();
    /// Stops the music, plays "Win" and the character's win sound, raises OnGameExit.
    void GameExit();
    /// Whether one mission is achieved now.
    bool MissionCheck(MissionType missionType, int value) const;
    /// Plays the story of `events` (the first row's scenario) unless the stage's stories have
    /// played already, granting every row's reward; `compose` runs after the story, or at
    /// once when none plays.
    void NewMethod(const std::vector<const ScenarioEventData*>& events,
                   std::function<void()> compose);
    /// A world position as a position in `canvas`'s own world space (its interface units).
    static engine::Vec3 worldToUISpace(const engine::Canvas& canvas, engine::Vec3 worldPos);

    /// The stage played (-1 without one).
    int stageId() const;
    /// Why the stage could not be built (the map's refusal), or nothing when it stands.
    const std::optional<std::string>& stageRefusal() const { return stageRefusal_; }
    /// Whether a stage was built and stands.
    bool built() const { return built_; }

    /// Rebuilds the stage from the map text `text` (named `mapName` in messages) and plays it
    /// again from the start, in place: the camera and the thrower stay, what was built and
    /// thrown goes, the clock and the allowance are the new map's. A text that is not a
    /// playable map changes nothing and its refusal is returned.
    std::optional<std::string> ReplayMap(const std::string& text, const std::string& mapName);

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Deserialize(engine::FieldReader& fields) override;

private:
    engine::Routine FailSequence(double delay);
    engine::Routine ClearSequence();
    bool BuildStage();
    void BindScreen();
    void ClearPlay();
    void CollectEntities();
    void FrameStage();
    void ShowTutorial();
    void PlaceTutorialMarks();
    void SelectProjectile();
    void StepPlay();
    void KillZombiesOutside();
    void PassTouch();
    void Zombie_On_Death();
    void Survivor_On_Death();
    void Refuse(const std::string& why);
    static void GrantReward(const ScenarioEventData& row);

    void ShowStars(int stars);

    bool built_ = false;
    bool framedBuilt_ = false;  ///< framed again once the stage's objects built their parts
    uint64_t playEpoch_ = 0;    ///< grows when the play is interrupted; older sequences end
    std::optional<std::string> stageRefusal_;
    std::vector<engine::Connection> deaths_;
    engine::Connection projectileChoice_;
    engine::Connection stateTrace_;
};

}  // namespace Gravewick
