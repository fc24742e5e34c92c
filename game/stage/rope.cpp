/*
 * Turns a length setting into a chain of jointed bodies. SetValues stores the length, derives the
 * segment count and finds the hung entity's body; Start later builds from those fields, so the
 * settings must be applied before it runs. Each segment is hinged to the one before it, the first
 * to the rope's own body, and the last is tied to the hung entity by a distance joint. GetValues
 * writes the settings back out.
 */
#include "game/stage/rope.h"

#include <cmath>
#include <string>

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/distance_joint2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "game/stage/jvector.h"
#include "game/stage/rope_line.h"
#include "game/stage/setting_values.h"
#include "game/stage/stage_limits.h"

namespace Gravewick {

namespace {

// The first entity of the loaded scenes whose id is `id`.
Entity* FindEntityInScene(int id) {
    for (Entity* e : engine::Runtime::Current().scenes().FindObjectsOfType<Entity>())
        if (e->id == id)
            return e;
    return nullptr;
}

}  // namespace

engine::JsonValues Rope::GetValues() const {
    engine::JsonValues out;
    out["Distance"] = Distance;
    out["RopeCount"] = RopeCount;
    out["Anchor"] = SettingJson(JVector2(Anchor));
    out["Hanging"] = Hanging;
    if (Hanging && connect) {
        for (Entity* e : engine::Runtime::Current().scenes().FindObjectsOfType<Entity>()) {
            // connect holds a body, while the setting is an entity id, so the id is recovered by
            // finding the entity on the same object. If none is found, "Target" is left out.
            if (&e->gameObject() == &connect->gameObject()) {
                out["Target"] = e->id;
                break;
            }
        }
    }
    return out;
}

void Rope::SetValues(const engine::JsonValues& values) {
    const std::string owner = gameObject().HierarchyPath() + " (Rope)";
    Hanging = RequireSetting<bool>(values, "Hanging", owner);
    Distance = RequireSetting<float>(values, "Distance", owner);
    // Written as a negated comparison so that NaN, which compares false, is refused too; the
    // conversion to int below needs a finite, bounded value.
    if (!(std::fabs(Distance) <= kStageValueLimit))
        throw SettingError(owner + ": \"Distance\" must lie within ±" +
                           std::to_string(static_cast<int>(kStageValueLimit)));
    // nearbyint follows the default rounding mode: to nearest, ties to even.
    RopeCount = static_cast<int>(std::nearbyint(Distance));
    Anchor = RequireSetting<JVector2>(values, "Anchor", owner).ToVector2();
    if (Hanging) {
        const int target = RequireSetting<int>(values, "Target", owner);
        // The target may come after the rope in the map; the lookup still works because the
        // generator creates the entities before it applies their settings.
        Entity* hung = FindEntityInScene(target);
        if (!hung)
            throw SettingError(owner + ": \"Target\" " + std::to_string(target) +
                               " names no entity of the stage");
        connect = engine::MakeRef(hung->gameObject().GetComponent<engine::Rigidbody2D>());
    }
}

void Rope::Start() {
    // A Distance of 0.5 or less rounds to 0 or below, which gives no segments and no joint to the
    // hung entity.
    const int n = RopeCount;
    if (n <= 0)
        return;
    const float length = Distance;
    // Distance 2.5 rounds to 2 segments of 1.25 units each, so the pieces still add up to the full
    // length.
    const float s = length / static_cast<float>(n);
    const float w = sprite ? sprite->size().x : 1.0f;
    engine::GameObject& self = gameObject();
    engine::Rigidbody2D* previous = self.GetComponent<engine::Rigidbody2D>();
    std::vector<engine::GameObject*> segments;
    segments.reserve(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        engine::GameObject& seg = self.CreateChild("Rope_" + std::to_string(k));
        seg.AddComponent<RopeLine>();
        auto& body = seg.AddComponent<engine::Rigidbody2D>();
        auto& hinge = seg.AddComponent<engine::HingeJoint2D>();
        hinge.SetAutoConfigureConnectedAnchor(false);
        auto& box = seg.AddComponent<engine::BoxCollider2D>();
        box.SetIsTrigger(true);
        box.SetSize({w * length / static_cast<float>(n), 0.1f});
        auto& picture = seg.AddComponent<engine::SpriteRenderer>();
        picture.SetSprite(sprite);
        picture.SetDrawMode(engine::SpriteDrawMode::Tiled);
        picture.SetSize({length / static_cast<float>(n), picture.size().y});
        // Segment space has its origin in the middle: the left end at -s/2 meets the right end at
        // s/2 of the segment before, or the rope body's origin for the first.
        hinge.SetAnchor({-s / 2, 0});
        hinge.SetConnectedBody(previous);
        hinge.SetConnectedAnchor(k == 0 ? engine::Vec2{0, 0} : engine::Vec2{s / 2, 0});
        rigidbodys.push_back(engine::MakeRef(&body));
        previous = &body;
        segments.push_back(&seg);
    }
    const float rotation = transform().rotation();
    for (int k = 0; k < n; ++k) {
        engine::Transform& t = segments[static_cast<size_t>(k)]->transform();
        t.SetLocalPosition({static_cast<float>(k) * s, 0, 0});
        t.SetRotation(rotation);
    }
    if (Hanging && connect) {
        auto& joint = connect->gameObject().AddComponent<engine::DistanceJoint2D>();
        joint.SetAutoConfigureConnectedAnchor(false);
        joint.SetAutoConfigureDistance(false);
        joint.SetMaxDistanceOnly(true);
        // After the loop previous is the last segment, and its far end at s/2 is where the entity
        // hangs.
        joint.SetConnectedBody(previous);
        joint.SetDistance(0.01f);
        joint.SetEnableCollision(true);
        joint.SetConnectedAnchor({s / 2, 0});
        joint.SetAnchor(Anchor);
    }
}

void Rope::Deserialize(engine::FieldReader& fields) {
    Entity::Deserialize(fields);
    if (fields.Has("sprite"))
        sprite = engine::ReadSpriteField(fields, "sprite");
}

}  // namespace Gravewick
