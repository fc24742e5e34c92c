/*
 * Draws a predicted flight path with a fixed row of dots. Start makes the dots hidden, the thrower
 * writes LAUNCH_VELOCITY and switches them on or off, and LateUpdate places each one by its time
 * along the path. If the template is missing or fails to load, the list stays empty and the other
 * methods do nothing.
 */
#include "game/play/aiming_point.h"

#include <cmath>
#include <exception>

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace Gravewick {

void AimingPoint::Deserialize(engine::FieldReader& fields) {
    fields.ReadRef("pivot", pivot);
    fields.Read("dot", dot);
    fields.Read("GRAVITY", GRAVITY);
}

void AimingPoint::Start() {
    if (dot.empty()) {
        engine::LogError("content error: the aiming point on " + gameObject().HierarchyPath() +
                         " has no dot template, so no dots show");
        return;
    }
    try {
        auto tmpl = engine::Runtime::Current().LoadTemplate(dot);
        for (int i = 0; i < NUM_DOTS_TO_SHOW; ++i) {
            engine::GameObject& made = engine::Instantiate(*tmpl, &gameObject());
            // From full size at the thrower's hand down to half at the far end.
            const float s = 1.0f - 0.5f * static_cast<float>(i) / (NUM_DOTS_TO_SHOW - 1);
            made.transform().SetLocalScale({s, s, 1});
            made.SetActive(false);
            pos.push_back(engine::MakeRef(&made));
        }
    } catch (const std::exception& e) {
        engine::LogError("content error: aiming dot template \"" + dot.ToString() +
                         "\": " + e.what());
    }
}

void AimingPoint::NewMethod(bool value) {
    for (size_t i = 0; i < pos.size() && i < static_cast<size_t>(NUM_DOTS_TO_SHOW); ++i)
        if (engine::GameObject* d = pos[i].get())
            d->SetActive(value);
}

void AimingPoint::OnActive(bool isActive) {
    for (const auto& ref : pos)
        if (engine::GameObject* d = ref.get())
            d->SetActive(isActive);
}

engine::Vec2 AimingPoint::CalculatePosition(float elapsedTime) const {
    const engine::GameObject* from = pivot.get();
    const engine::Vec2 start = from ? from->transform().position().xy() : engine::Vec2{};
    // Constant acceleration from the pivot, or from the origin without one. With a launch of (10,
    // 5), the default GRAVITY and 0.1 s, the point lies (1, 0.5 - 0.049) from the start.
    return start + LAUNCH_VELOCITY * elapsedTime + GRAVITY * (elapsedTime * elapsedTime * 0.5f);
}

void AimingPoint::LateUpdate() {
    for (int i = 0; i < NUM_DOTS_TO_SHOW && static_cast<size_t>(i) < pos.size(); ++i) {
        if (engine::GameObject* d = pos[static_cast<size_t>(i)].get()) {
            const engine::Vec2 p = CalculatePosition(timer + DOT_TIME_STEP * static_cast<float>(i));
            d->transform().SetPosition({p.x, p.y, 0});
        }
    }
    // The offset grows by 0.005 per second and so wraps after 10 seconds. Just before the wrap
    // each dot has nearly reached the next dot's starting place, so the row seems to flow on
    // without a jump.
    timer = std::fmod(timer + static_cast<float>(engine::Time::deltaTime()) * 0.1f * DOT_TIME_STEP,
                      DOT_TIME_STEP);
}

}  // namespace Gravewick
