#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/binding/signal.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace Gravewick {

namespace Contexts::Lobby {
class TestItemContext;
}

/// A character card's own motion: its buttons fan out downwards when the card is selected
/// and fold away when it is deselected, and a switch to its character plays the costume's
/// card pictures once. The card's context is the list item's. Content fields: "character"
/// (the card picture), "activeItem" (the buttons, top first).
class CharacterProfileView : public engine::Component {
public:
    ENGINE_COMPONENT(CharacterProfileView)

    static constexpr double kFanSeconds = 0.35;
    static constexpr float kFanStep = 100;
    static constexpr double kFrameSeconds = 0.0625;

    engine::Ref<engine::Image> character;
    std::vector<engine::Ref<engine::RectTransform>> activeItem;

    void OnViewEnable(Contexts::Lobby::TestItemContext& obj);
    void OnViewDisable(Contexts::Lobby::TestItemContext& obj);
    void TestItemContext_OnCharacterChange(Contexts::Lobby::TestItemContext& obj);

    void Deserialize(engine::FieldReader& f) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine PlayCostume(std::shared_ptr<Contexts::Lobby::TestItemContext> card);
    void Unsubscribe();

    std::shared_ptr<Contexts::Lobby::TestItemContext> testItemContext_;
    std::optional<engine::RoutineId> animation_;
    engine::Connection selected_;
    engine::Connection deselected_;
    engine::Connection characterChange_;
};

}  // namespace Gravewick
