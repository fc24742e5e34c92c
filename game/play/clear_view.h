#pragma once

#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/lobby/ui_view.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine
namespace Gravewick {
struct CharacterSkinData;

class ScrollingPicture;

/// The clear panel's own behaviour: the stars won, the worn costume's victory animation and
/// a background that scrolls without end.
/// Template fields: "character" (path to the Image of the animation), "image" (path to the
/// ScrollingPicture background), "StarObject" (paths of the star objects, in order), "speed"
/// (picture widths per second), "angle" (degrees, the scroll's direction), and UIView's.
class ClearView : public UIView {
public:
    ENGINE_COMPONENT(ClearView)

    /// Seconds each victory picture shows, and the rest on the last one before it repeats.
    static constexpr double kFrameSeconds = 0.0625;
    static constexpr double kRestSeconds = 1.5;
    /// Each won star grows in over kStarPopSeconds, the first after kStarPopDelay.
    static constexpr double kStarPopDelay = 0.3;
    static constexpr double kStarPopSeconds = 0.35;

    engine::Ref<engine::Image> character;
    engine::Ref<ScrollingPicture> image;
    std::vector<engine::Ref<engine::GameObject>> StarObject;
    float speed = 0;
    float angle = 0;

    /// Stars won (0 to 3); set by the clear sequence before the panel shows.
    int Star = 0;
    /// The worn costume's row, taken each time the panel shows.
    const CharacterSkinData* costumeData = nullptr;

    void Deserialize(engine::FieldReader& f) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    engine::Routine VictoryAnimation();

    engine::RoutineId victory_{};
    bool animating_ = false;
};

}  // namespace Gravewick
