/*
 * Builds a conveyor belt from its gear centres and speed. SetValues must have filled both before
 * Start runs, because Start does all the building once: it looks up the line, collider and surface
 * effector, starts the texture scroll, then walks the centres to create the wheels and lay the
 * belt's arcs. The centres collected on that walk finally become the edge collider's path. Each of
 * the three components may be absent, and its part is then left out.
 */
#include "game/stage/gear.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/edge_collider2d.h"
#include "engine/physics/surface_effector2d.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tweens.h"
#include "game/stage/jvector.h"
#include "game/stage/setting_values.h"

namespace Gravewick {

float Gear::Clamp0360(float eulerAngles) {
    // Takes off enough whole turns to land in (-360, 0], then lifts negative results by one turn.
    // 450 becomes 450 - 720 = -270 and then 90; 360 becomes 0.
    float a = eulerAngles - std::ceil(eulerAngles / 360.0f) * 360.0f;
    if (a < 0)
        a += 360.0f;
    return a;
}

engine::JsonValues Gear::GetValues() const {
    std::vector<JVector2> points;
    for (engine::Vec2 p : Points)
        points.emplace_back(p);
    return {{"Speed", Speed}, {"Points", SettingJson(points)}};
}

void Gear::SetValues(const engine::JsonValues& values) {
    // The owner text tells a setting error which object in the scene it concerns.
    const std::string owner = gameObject().HierarchyPath() + " (Gear)";
    Speed = RequireSetting<float>(values, "Speed", owner);
    Points.clear();
    for (const JVector2& p : RequireSetting<std::vector<JVector2>>(values, "Points", owner))
        Points.push_back(p.ToVector2());
}

void Gear::Start() {
    engine::GameObject& self = gameObject();
    lineRenderer = engine::MakeRef(self.GetComponent<engine::LineRenderer>());
    edgeCollider = engine::MakeRef(self.GetComponent<engine::EdgeCollider2D>());
    surfaceEffector = engine::MakeRef(self.GetComponent<engine::SurfaceEffector2D>());
    pointEdge.clear();
    const int n = static_cast<int>(Points.size());
    // The code after the loop reads Points[0], so an empty belt must leave here.
    if (n == 0)
        return;
    // Direction and size are split: s sets which way things turn, magnitude how fast.
    const float s = Speed < 0 ? -1.0f : 1.0f;
    const float magnitude = std::fabs(Speed);
    // A still belt (speed 0) is drawn and collides but neither scrolls nor turns.
    const bool moving = magnitude > 0;
    // Seconds per wheel turn: a speed of 2 or -2 gives 2.5 s. Speed 0 would divide by zero, so it
    // gets no cycle and no tweens.
    const double cycle = moving ? 5.0 / magnitude : 0.0;

    if (engine::SurfaceEffector2D* surface = surfaceEffector.get())
        surface->SetSpeed(Speed);
    engine::LineRenderer* line = lineRenderer.get();
    if (line) {
        // The belt scrolls a material of its own, as moving the offset of a shared one would
        // scroll every line that uses it.
        line->SetMaterial(line->sharedMaterial() ? line->sharedMaterial()->Clone()
                                                 : engine::Material::Create("Sprites/Default"));
        // Points are in the entity's space, so the line must read its positions as local ones.
        line->SetUseWorldSpace(false);
        line->SetLoop(true);
        line->SetPositionCount(kPointsPerGear * n);
        engine::Material* material = &line->material();
        if (moving) {
            // The tween callbacks hold a Ref and test it on each call, so a line destroyed while
            // the tween runs is not touched.
            auto lineRef = engine::MakeRef(line);
            engine::TweenVec2(
                engine::TweenTarget::Of(*line),
                [lineRef] { return lineRef ? lineRef->material().textureOffset : engine::Vec2{}; },
                [lineRef](engine::Vec2 v) {
                    if (lineRef)
                        lineRef->material().textureOffset = v;
                },
                {magnitude, 0}, cycle)
                .SetEase(engine::Ease::Linear)
                .SetLoops(engine::kEndlessLoops, engine::LoopType::Restart);
        }
        // The scroll offset grows for both directions, so the sign sits here: a scale of -6
        // mirrors the texture and makes the same scroll run the other way.
        material->textureScale = {s * kTiling, 1};
    }

    for (int b = 0; b < n; ++b) {
        const engine::Vec2 c = Points[static_cast<size_t>(b)];
        engine::GameObject& wheel = self.CreateChild("Gear_" + std::to_string(b));
        wheel.transform().SetLocalScale({1, 1, 1});
        wheel.transform().SetLocalPosition({c.x, c.y, 0});
        if (moving) {
            // The target is a full turn, negative for a positive speed. It ends at the angle it
            // began with, so the rotate mode must allow whole turns.
            engine::TweenLocalRotation(wheel.transform(), s * -360.0f, cycle,
                                       engine::RotateMode::FastBeyond360)
                .SetEase(engine::Ease::Linear)
                .SetLoops(engine::kEndlessLoops, engine::LoopType::Restart);
        }
        auto& picture = wheel.AddComponent<engine::SpriteRenderer>();
        picture.SetSprite(gear);
        if (line) {
            // Gears in front of their belt.
            picture.SetSortingLayer(line->sortingLayer());
            picture.SetOrderInLayer(line->orderInLayer() + 1);
        }
        test.push_back(engine::MakeRef(&wheel));
        pointEdge.push_back(c);

        // The belt is closed, so the first gear's predecessor is the last: with three gears,
        // Mod(-1, 3) is 2, where a plain % would give -1.
        const engine::Vec2 p = Points[static_cast<size_t>(Mod(b - 1, n))];
        const engine::Vec2 q = Points[static_cast<size_t>((b + 1) % n)];
        // The arc starts at right angles to the direction of the previous gear and ends at right
        // angles to that of the next, which is where the straight runs touch the circle.
        const float a0 = Clamp0360(std::atan2(p.y - c.y, p.x - c.x) * 57.29578f - 90.0f);
        const float a1 = Clamp0360(90.0f + std::atan2(q.y - c.y, q.x - c.x) * 57.29578f);
        // The arc must run with falling angles round the outer side. For centres (0,0) and (2,0),
        // the first gear goes from 270 to 90 through 180; the second has a0 = 90 and a1 = 270, so
        // the end becomes -90 and the arc passes through 0.
        const float e = a0 < a1 ? a1 - 360.0f : a1;
        if (line) {
            for (int i = 0; i < kPointsPerGear; ++i) {
                // The divisor is kPointsPerGear - 1, so that the first and last of the 16 points
                // fall exactly on the arc's ends; the two must change together. A half circle gets
                // steps of 12 degrees.
                const float angle = (a0 + (e - a0) * static_cast<float>(i) / 15.0f) * 0.017453292f;
                line->SetPosition(kPointsPerGear * b + i, {c.x + std::cos(angle) * kBeltRadius,
                                                           c.y + std::sin(angle) * kBeltRadius, 0});
            }
        }
    }
    // The edge collider does not close itself as the looped line does, so the first centre is
    // repeated: three gears give four points.
    pointEdge.push_back(Points[0]);
    if (engine::EdgeCollider2D* edge = edgeCollider.get()) {
        // A mirrored gear (negative x scale) keeps a bare belt line.
        edge->SetEdgeRadius(std::max(0.0f, transform().localScale().x * kBeltRadius));
        edge->SetPoints(pointEdge);
    }
}

void Gear::Deserialize(engine::FieldReader& fields) {
    Entity::Deserialize(fields);
    // Without the field, the picture already set is kept.
    if (fields.Has("gear"))
        gear = engine::ReadSpriteField(fields, "gear");
}

}  // namespace Gravewick
