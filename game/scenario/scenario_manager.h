#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/vec2.h"
#include "engine/render/text_layout.h"

namespace engine {
class GameObject;
class Image;
class Text;
struct SceneOperation;
}  // namespace engine

namespace Gravewick {
struct ScenarioTalkData;

/// Plays one story scenario in the scene "Scenario", laid over the scene that was running:
/// the lines of the scenario talk table typed out one character at a time, each over its
/// background with its portrait, music and effect. A release of the screen while a line is
/// typing shows the rest of it; a release after that goes on to the next line.
///
/// Scene fields: "context" (the Text of the line), "image" (the portrait Image), "background"
/// (the background Image), optional "name" (the speaker's Text) and "next" (an object shown
/// while a whole line waits for the release that moves on).
///
/// The back key does nothing here: a scenario is only left by reading it to its end.
class ScenarioManager : public engine::Component {
public:
    ENGINE_COMPONENT(ScenarioManager)

    static constexpr const char* kSceneName = "Scenario";
    /// Seconds (game time) between the release that ends a line and the next line.
    static constexpr double kLinePause = 0.3;
    /// Seconds (game time) after the last line before the scenario returns.
    static constexpr double kEndPause = 2.0;

    /// Plays scenario `id` over the active scene: switches that scene's active root objects
    /// off and loads the scene "Scenario" additively at the end of this frame. `complse` (or
    /// nothing) runs once the scenario has ended, before the interrupted scene is switched
    /// back on. Returns at once. A scenario scene that cannot be loaded is a content error:
    /// it is logged, `complse` runs and the interrupted scene comes back on the next frame.
    static void Enter(int id, std::function<void()> complse);

    /// What runs when the scenario ends; replaced by every Enter, emptied when it runs.
    static inline thread_local std::function<void()> Completed;

    engine::Ref<engine::Image> image;       ///< the portrait
    engine::Ref<engine::Image> background;  ///< the background picture
    engine::Ref<engine::Text> context;      ///< the line being typed
    engine::Ref<engine::Text> name;         ///< the speaker
    engine::Ref<engine::GameObject> next;   ///< shown while a typed line waits for a release

    /// Layout of the current line's text (null without a line text component).
    const engine::TextLayoutResult* textInfo() const;
    /// Characters a reader sees in the current line (markup taken out, line breaks not).
    int totalVisibleCharacters = 0;
    /// Characters the typing has reached; the next typing step shows this many.
    int visibleCount = 0;
    /// Key of the music that was playing when the scenario started; played again at its end.
    std::string backgroundSound;

    /// Plays every line of the player manager's ScenarioID, then the ending: a 2 s pause,
    /// the music of `backgroundSound`, `Completed`, and the return.
    engine::Routine Typing(engine::Text& textComponent);
    /// Returns to the interrupted scene: makes it active, switches its roots back on, removes
    /// the "BakingCamera" object if there is one and unloads the scenario scene.
    engine::Routine NewMethod();

    /// True from the moment the return has started.
    bool returning() const { return returning_; }

    void Deserialize(engine::FieldReader& fields) override;
    void Start() override;
    void LateUpdate() override;

private:
    void Begin();
    void ShowLine(const ScenarioTalkData& row, engine::Text& text);
    void ShowNext(bool on);
    static bool ScreenReleased();
    static void ReturnToInterrupted();
    static engine::Routine WatchLoad(std::shared_ptr<engine::SceneOperation> load);

    /// Reference pixels the next arrow bobs up by.
    static constexpr float kNextBob = 12;

    bool returning_ = false;
    std::optional<engine::Vec2> nextRest_;  ///< where the scene put the next arrow

    // The scene a scenario interrupted and the roots its entry switched off.
    // Per thread, like the current Runtime they belong to.
    static inline thread_local int interruptedScene_ = 0;
    static inline thread_local std::vector<engine::Ref<engine::GameObject>> switchedOff_;
};

}  // namespace Gravewick
