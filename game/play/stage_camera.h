#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/ref.h"
#include "engine/render/drawn_bounds.h"
#include "engine/render/render_device.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace Gravewick {
class StageGenerator;

/// Frames a built stage on the main camera it sits on: everything a player aims at or
/// saves (the thrower, zombies, survivors, objects, ropes, and the ground they stand on)
/// is drawn whole, wherever the stage's motions carry it, as large as fits, in the part of
/// the screen the interface leaves free. The camera then stays put: aiming needs a still
/// view.
/// A screen of another shape widens or narrows the view; nothing is cropped. The play area
/// does not change; this is only where the camera looks.
///
/// Template fields: "interface" (path of the object whose children are the play screen's
/// bars and buttons), "backdrop" (path of a sprite object kept covering the view),
/// "padding" (world units of room around the content; 0.3), "gap" (reference pixels between
/// the interface and the content; 16), "floorDepth" (world units of ground shown below the
/// lowest thing; 0.5).
class StageCamera : public engine::Component {
public:
    ENGINE_COMPONENT(StageCamera)

    engine::Ref<engine::GameObject> interfaceRoot;
    engine::Ref<engine::GameObject> backdrop;
    float padding = 0.3f;
    float gap = 16;
    float floorDepth = 0.5f;

    /// Points the camera at the stage and sizes its view (never closer than the map's
    /// CameraSize; where room is left, inside the play area and no farther across than the
    /// ground reaches), then stretches the backdrop over the view. Call again once the stage's
    /// objects have built their parts (ropes, belts).
    void Frame(const StageGenerator& generator, const engine::GameObject* thrower);

    /// What must be seen of the stage, one box per part, in world units: the thrower and
    /// every entity but decorations, each over all of its motion where the stage moves it (a
    /// path mover with its riders along its path, a turning part all the way round); a ground
    /// counts down to `floorDepth` below the lowest other part, and a floor (as wide as half the
    /// play area or wider) only across the other parts, since the earth beneath and beyond is
    /// scenery. Clipped to the play area.
    static std::vector<engine::WorldBox> StageParts(const StageGenerator& generator,
                                                    const engine::GameObject* thrower,
                                                    const engine::Camera& camera, float floorDepth);
    /// The screen rectangles of the interface's parts (each part with its active
    /// descendants), grown by `gap` reference pixels.
    std::vector<engine::ScreenRect> InterfaceRects() const;

    void Deserialize(engine::FieldReader& fields) override;

private:
    void CoverWithBackdrop(const engine::Camera& camera);
};

}  // namespace Gravewick
