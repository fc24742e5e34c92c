#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/ref.h"
#include "engine/render/animator_controller.h"
#include "engine/render/overlay_drawer.h"

namespace engine {

class SpriteRenderer;

/// Plays the states of an AnimatorController on its object: sprite frames go to the object's
/// SpriteRenderer, transform keys to its local pose. Triggers move between states; events in
/// a clip call HandleMessage(function) on the object's components (through SendMessage).
/// Stepped once per frame after LateUpdate, in game time unless "unscaledTime" is set.
/// Fields: "controller" (asset of the controller JSON, or the controller object itself),
/// "speed" (default 1), "unscaledTime" (bool).
class Animator : public Component, public FrameAnimated {
public:
    ENGINE_COMPONENT(Animator)

    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }
    /// Starts the controller's default state.
    void SetController(std::shared_ptr<const AnimatorController> controller);

    /// Held until a transition from the current state (or from "Any") uses it.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    /// Jumps to a state by name at a point of its clip (0..1). False, with a warning in the
    /// log, when the controller has no such state.
    bool Play(std::string_view state, float normalizedTime = 0);
    bool HasState(std::string_view state) const;

    /// Name of the state playing ("" without a controller).
    const std::string& currentState() const;
    bool IsInState(std::string_view state) const { return currentState() == state; }
    /// Seconds into the current state's clip, and that as a share of its length (it grows
    /// past 1 on a clip that loops or has ended).
    float stateTime() const { return time_; }
    float normalizedTime() const;
    float speed() const { return speed_; }
    void SetSpeed(float s) { speed_ = s; }

    void Animate(double deltaTime, double unscaledDeltaTime) override;
    /// Steps by `seconds` at once (tests, tools).
    void Advance(float seconds);

    void Deserialize(FieldReader& f) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Enter(const AnimatorState* state, float time);
    void ApplyPose();
    void FireEvents(float from, float to, bool includeFrom);

    std::shared_ptr<const AnimatorController> controller_;
    const AnimatorState* state_ = nullptr;
    float time_ = 0;
    bool fresh_ = true;  ///< events at the very start of the state are still due
    float speed_ = 1;
    bool unscaled_ = false;
    std::vector<std::string> triggers_;
    std::set<std::string, std::less<>> unheard_;  ///< events nobody handled, warned once
    Ref<SpriteRenderer> sprite_;
};

}  // namespace engine
