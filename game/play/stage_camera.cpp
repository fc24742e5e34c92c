/*
 * Works out where the stage's camera stands and how much it sees. Frame collects world boxes from
 * StageParts and screen rectangles from InterfaceRects, hands both to FitStageView and applies the
 * centre and size it returns. CoverWithBackdrop comes last because it measures the view just set.
 * StageParts and Frame each derive the play area as 2.5 times CameraSize either side of the
 * origin, so the two must change together.
 */
#include "game/play/stage_camera.h"

#include <algorithm>
#include <limits>

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_frame.h"
#include "engine/ui/ui_walk.h"
#include "game/play/stage_framing.h"
#include "game/stage/entity.h"
#include "game/stage/path_movement_effectcor.h"
#include "game/stage/rotation_effector.h"
#include "game/stage/stage_generator.h"

namespace Gravewick {

namespace {

// Grows a box by the screen bounds of every laid-out object it is shown.
class ScreenBoxGrower : public engine::UiVisitor {
public:
    // The box is used here as a plain min and max pair holding screen pixels, not world units. It
    // belongs to the caller and must outlive the visitor.
    explicit ScreenBoxGrower(engine::WorldBox& box) : box_(box) {}
    void Visit(engine::GameObject&, const engine::UiFrame& frame) override {
        const engine::ScreenRect r = frame.ScreenBounds();
        box_.Grow(engine::Vec2{r.x, r.y});
        box_.Grow(engine::Vec2{r.x + r.width, r.y + r.height});
    }

private:
    engine::WorldBox& box_;
};

// Where a moving part can go: a turning part's box turned about its centre, carried (with
// what rides on it, its children) to every point of its path when it also travels.
engine::WorldBox Reach(const Entity& entity, const engine::WorldBox& box) {
    if (box.empty())
        return box;
    // The object's position serves both as the pivot of the turn and as the point that is carried
    // along the path.
    const engine::Vec2 at = entity.transform().position().xy();
    engine::WorldBox own = box;
    for (const auto* turner : entity.gameObject().GetComponents<RotationEffector>()) {
        if (turner->Speed == 0)
            continue;
        // The farthest corner sets the circle. A box from (-1, -1) to (3, 1) with its pivot at (0,
        // 0) has a radius of about 3.16, so it grows to 3.16 on every side of the pivot.
        float radius = 0;
        for (const engine::Vec2 corner : {box.min, box.max, engine::Vec2{box.min.x, box.max.y},
                                          engine::Vec2{box.max.x, box.min.y}})
            radius = std::max(radius, (corner - at).Length());
        own.Grow(at - engine::Vec2{radius, radius});
        own.Grow(at + engine::Vec2{radius, radius});
        // The circle does not depend on the speed, so the first effector that turns at all settles
        // it.
        break;
    }
    engine::WorldBox reach = own;
    for (const auto* mover : entity.gameObject().GetComponents<PathMovementEffectcor>())
        for (const engine::Vec2 point : mover->Paths) {
            // Each shift starts from `own`, not from the growing `reach`, so the points do not add
            // up. A box from (0, -1) to (2, 1) at (1, 0) with a path point (5, 0) moves by 4, and
            // the reach becomes (0, -1) to (6, 1).
            reach.Grow(own.min + (point - at));
            reach.Grow(own.max + (point - at));
        }
    return reach;
}

}  // namespace

void StageCamera::Deserialize(engine::FieldReader& fields) {
    fields.ReadRef("interface", interfaceRoot);
    fields.ReadRef("backdrop", backdrop);
    fields.Read("padding", padding);
    fields.Read("gap", gap);
    fields.Read("floorDepth", floorDepth);
    if (padding < 0)
        fields.Fail("padding", "cannot be negative");
    if (gap < 0)
        fields.Fail("gap", "cannot be negative");
    if (floorDepth < 0)
        fields.Fail("floorDepth", "cannot be negative");
}

std::vector<engine::WorldBox> StageCamera::StageParts(const StageGenerator& generator,
                                                      const engine::GameObject* thrower,
                                                      const engine::Camera& camera,
                                                      float floorDepth) {
    // Half the side of the play area: a CameraSize of 4 gives 10, a square from -10 to 10 both
    // ways.
    const float b = 2.5f * generator.stage.CameraSize;
    const engine::WorldBox playArea{{-b, -b}, {b, b}};
    std::vector<engine::WorldBox> parts;
    std::vector<engine::WorldBox> grounds;
    engine::WorldBox things;
    auto keep = [&](const engine::WorldBox& box) {
        // A part wholly outside the play area is dropped and does not count towards `things`, so
        // it cannot move the limits set for the ground below.
        const engine::WorldBox inside = engine::WorldBox::Intersect(box, playArea);
        if (!inside.empty()) {
            parts.push_back(inside);
            things.Grow(inside);
        }
    };
    if (thrower)
        keep(engine::DrawnBounds(*thrower, camera));
    for (const engine::Ref<Entity>& ref : generator.entities) {
        const Entity* entity = ref.get();
        if (!entity || dynamic_cast<const Decoration*>(entity))
            continue;
        const engine::WorldBox box =
            Reach(*entity, engine::DrawnBounds(entity->gameObject(), camera));
        // Grounds wait in their own list because their cut depends on `things`, which is complete
        // only after the loop.
        if (entity->Type() == EntityType::Ground)
            grounds.push_back(box);
        else
            keep(box);
    }
    // Ground is seen down to `floorDepth` below the lowest thing; the earth deeper down is
    // scenery. A floor (a ground as wide as half the play area or wider) is seen only across
    // the other parts: its ends are scenery too. Pillars and ledges are seen whole.
    const float high = std::numeric_limits<float>::max();
    // With the lowest thing at -3 and a depth of 0.5, ground is seen down to -3.5. With no things
    // the play area's own lower edge is the limit.
    const float low = things.empty() ? -b : things.min.y - floorDepth;
    const engine::WorldBox below{{-high, low}, {high, high}};
    const engine::WorldBox across{{things.min.x - floorDepth, -high},
                                  {things.max.x + floorDepth, high}};
    for (const engine::WorldBox& g : grounds) {
        engine::WorldBox seen =
            engine::WorldBox::Intersect(engine::WorldBox::Intersect(g, below), playArea);
        // The width is tested before clipping, so a floor counts as one even if little of it lies
        // in the play area. `across` has meaning only when there are things to span.
        if (g.size().x >= b && !things.empty())
            seen = engine::WorldBox::Intersect(seen, across);
        if (!seen.empty())
            parts.push_back(seen);
    }
    return parts;
}

std::vector<engine::ScreenRect> StageCamera::InterfaceRects() const {
    std::vector<engine::ScreenRect> rects;
    const engine::GameObject* root = interfaceRoot.get();
    if (!root || !root->activeInHierarchy())
        return rects;
    const auto* canvas = root->GetComponentInParent<engine::Canvas>();
    // Turns reference pixels into screen pixels: a gap of 16 at a scale factor of 1.5 is 24.
    // Without a canvas the factor is 1.
    const float grow = gap * (canvas ? canvas->scaleFactor() : 1.0f);
    for (size_t i = 0; i < root->childCount(); ++i) {
        engine::GameObject& part = root->child(i);
        engine::WorldBox box;
        ScreenBoxGrower grower(box);
        // WalkFrom has to stand before the test for an empty box, since the walk is what fills the
        // box through `grower`.
        if (!part.activeSelf() || !part.alive() || !engine::WalkFrom(part, grower) || box.empty())
            continue;
        rects.push_back(
            {box.min.x - grow, box.min.y - grow, box.size().x + 2 * grow, box.size().y + 2 * grow});
    }
    return rects;
}

void StageCamera::Frame(const StageGenerator& generator, const engine::GameObject* thrower) {
    auto* camera = gameObject().GetComponent<engine::Camera>();
    if (!camera)
        return;
    engine::WorldBox content;
    for (const engine::WorldBox& part : StageParts(generator, thrower, *camera, floorDepth))
        content.Grow(part);
    const engine::Runtime& rt = engine::Runtime::Current();
    const engine::Vec2 screen{static_cast<float>(rt.screenWidth()),
                              static_cast<float>(rt.screenHeight())};
    const std::vector<engine::ScreenRect> keepClear = InterfaceRects();
    // Where room is left, the view stays over the stage: inside the play area and, across,
    // no farther than the ground reaches.
    const float b = 2.5f * generator.stage.CameraSize;
    engine::WorldBox stageArea{{-b, -b}, {b, b}};
    engine::WorldBox ground;
    for (const engine::Ref<Entity>& ref : generator.entities)
        if (const Entity* entity = ref.get(); entity && entity->Type() == EntityType::Ground)
            ground.Grow(engine::DrawnBounds(entity->gameObject(), *camera));
    // The ground narrows the area across only, and never widens it: with b = 10 and ground from -6
    // to 14 the limits become -6 and 10. The upper and lower limits stay those of the play area.
    if (!ground.empty()) {
        stageArea.min.x = std::max(stageArea.min.x, ground.min.x);
        stageArea.max.x = std::min(stageArea.max.x, ground.max.x);
    }
    // Padding is added to the joined content only, not to the interface rectangles, which already
    // carry their gap.
    const StageView view = FitStageView(content.Expanded(padding), screen, keepClear,
                                        generator.stage.CameraSize, stageArea);
    camera->SetOrthographicSize(view.orthographicSize);
    // The depth is kept; only the position across and up changes.
    const engine::Vec3 at = transform().position();
    transform().SetPosition({view.center.x, view.center.y, at.z});
    CoverWithBackdrop(*camera);
}

void StageCamera::CoverWithBackdrop(const engine::Camera& camera) {
    engine::GameObject* picture = backdrop.get();
    if (!picture)
        return;
    const engine::WorldBox drawn = engine::DrawnBounds(*picture, camera);
    const engine::Vec2 size = drawn.size();
    if (size.x <= 0 || size.y <= 0)
        return;
    // The orthographic size is half the visible height: 5 on a 1920 by 1080 view gives 10 high and
    // about 17.8 wide.
    const float h = 2 * camera.orthographicSize();
    const float w =
        h * static_cast<float>(camera.pixelWidth()) / static_cast<float>(camera.pixelHeight());
    // Grown (never shrunk) just enough to cover the view, and centred on it.
    const float grow = std::max({1.0f, w / size.x, h / size.y});
    // One factor for both axes keeps the picture's proportions: a 12 by 10 picture under a 17.8 by
    // 10 view grows by about 1.48. A later call with a smaller view leaves the scale as it is.
    engine::Transform& t = picture->transform();
    const engine::Vec3 s = t.localScale();
    t.SetLocalScale({s.x * grow, s.y * grow, s.z});
    const engine::Vec3 eye = transform().position();
    const engine::Vec3 at = t.position();
    t.SetPosition({at.x + eye.x - drawn.center().x, at.y + eye.y - drawn.center().y, at.z});
}

}  // namespace Gravewick
