#pragma once

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace Gravewick::Loading {

/// The splash screen: waits a second, plays the title animation (state "Splash"), whose end
/// event calls EndSplash(); then shows the touch prompt and opens the lobby at the first press
/// (pointer, or any key). Fields: "animator" (path to the object with the Animator),
/// "clickText" (path to the prompt's text object).
class Splash : public engine::Component {
public:
    ENGINE_COMPONENT(Splash)

    static constexpr double kWaitSeconds = 1.0;

    void Deserialize(engine::FieldReader& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    bool HandleMessage(std::string_view operation) override;

    void EndSplash();
    bool waitingForPress() const { return waiting_; }

private:
    engine::Routine Begin();

    engine::Ref<engine::GameObject> animator_;
    engine::Ref<engine::GameObject> clickText_;
    bool waiting_ = false;
};

}  // namespace Gravewick::Loading
