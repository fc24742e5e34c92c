/*
 * Sets up a distance joint and a line from one map entry, then keeps the line's two ends on the
 * joint's anchors each frame. Awake makes sure both components exist, SetValue looks them up and
 * configures them, and Update draws from the joint's current state. Update leaves the line alone
 * while a reference or the connected body is missing.
 */
#include "game/stage/rope_effector.h"

#include <algorithm>
#include <string>

#include "engine/core/color.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/distance_joint2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "game/stage/entity.h"
#include "game/stage/jvector.h"
#include "game/stage/setting_values.h"
#include "game/stage/stage_math.h"

namespace Gravewick {

void RopeEffector::Awake() {
    // The base call fills Target, which overriding Awake would otherwise skip.
    PhysicsEffector::Awake();
    engine::GameObject& self = gameObject();
    if (!self.GetComponent<engine::LineRenderer>()) {
        // A thin dark cord unless the template draws its own.
        auto& line = self.AddComponent<engine::LineRenderer>();
        line.SetWidth(0.06f, 0.06f);
        const engine::Color cord{0x6e / 255.0f, 0x4f / 255.0f, 0x24 / 255.0f, 1};
        line.SetColors(cord, cord);
        line.SetSortingLayer("Object");
    }
    // SetValue only looks the joint up and does not create it, so without this an object lacking
    // one would get no tie.
    if (!self.GetComponent<engine::DistanceJoint2D>())
        self.AddComponent<engine::DistanceJoint2D>();
}

void RopeEffector::SetValue(const engine::JsonValues& values,
                            const std::vector<engine::Ref<Entity>>& entityModels) {
    const std::string owner = gameObject().HierarchyPath() + " (Rope effector)";
    lineRenderer = engine::MakeRef(gameObject().GetComponent<engine::LineRenderer>());
    if (lineRenderer) {
        // A plain line in the colour the template gives it.
        auto material = engine::Material::Create("Unlit/Color");
        // The material takes over the line's start colour, whether it came from the template or
        // from the cord default in Awake.
        material->color = lineRenderer->startColor();
        lineRenderer->SetMaterial(std::move(material));
        lineRenderer->SetUseWorldSpace(true);
        lineRenderer->SetPositionCount(2);
    }
    distanceJoint = engine::MakeRef(gameObject().GetComponent<engine::DistanceJoint2D>());

    const int connectedId = RequireSetting<int>(values, "ConnectedID", owner);
    Entity* connected = nullptr;
    // The list holds references that can be empty, and the first entity with the id wins.
    for (const auto& e : entityModels) {
        if (e && e->id == connectedId) {
            connected = e.get();
            break;
        }
    }
    if (!connected)
        throw SettingError(owner + ": \"ConnectedID\" " + std::to_string(connectedId) +
                           " names no entity of the stage");
    connectedBody = engine::MakeRef(connected->gameObject().GetComponent<engine::Rigidbody2D>());
    // The field keeps the map's number even when the joint gets another: for -1 the joint is set
    // to 0, while GetValue still exports -1.
    distance = RequireSetting<float>(values, "Distance", owner);
    anchor = RequireSetting<JVector2>(values, "Anchor", owner).ToVector2();
    connectedAnchor = RequireSetting<JVector2>(values, "ConnectedAnchor", owner).ToVector2();

    if (engine::DistanceJoint2D* joint = distanceJoint.get()) {
        joint->SetAutoConfigureDistance(false);
        joint->SetConnectedBody(connectedBody.get());
        joint->SetMaxDistanceOnly(true);
        // A negative "Distance" in a map pulls the anchors together.
        joint->SetDistance(std::max(0.0f, distance));
        joint->SetConnectedAnchor(connectedAnchor);
        joint->SetAnchor(anchor);
    }
}

std::optional<engine::JsonValues> RopeEffector::GetValue(
    const std::vector<engine::Ref<Entity>>& entityModels) const {
    lineRenderer = engine::MakeRef(gameObject().GetComponent<engine::LineRenderer>());
    distanceJoint = engine::MakeRef(gameObject().GetComponent<engine::DistanceJoint2D>());
    // Stays 0 when the connected body is gone, carries no entity, or its entity is not in the
    // list.
    int connectedId = 0;
    if (engine::Rigidbody2D* body = connectedBody.get()) {
        if (const Entity* onBody = body->gameObject().GetComponent<Entity>()) {
            for (const auto& e : entityModels) {
                if (e && e->id == onBody->id) {
                    connectedId = e->id;
                    break;
                }
            }
        }
    }
    engine::JsonValues out;
    out["ConnectedID"] = connectedId;
    out["Distance"] = distance;
    out["Anchor"] = SettingJson(JVector2(anchor));
    out["ConnectedAnchor"] = SettingJson(JVector2(connectedAnchor));
    return out;
}

void RopeEffector::Update() {
    engine::DistanceJoint2D* joint = distanceJoint.get();
    engine::LineRenderer* line = lineRenderer.get();
    if (!joint || !line || !joint->connectedBody())
        return;
    const engine::Transform& own = transform();
    const engine::Transform& other = joint->connectedBody()->transform();
    // Anchors are local to their bodies, so each is turned by its body's rotation and added to its
    // position. With position (2, 3), rotation 90 and anchor (1, 0), the end lies at (2, 4). Scale
    // is not applied.
    const engine::Vec2 a = own.position().xy() + RotateDegrees(joint->anchor(), own.rotation());
    const engine::Vec2 b =
        other.position().xy() + RotateDegrees(joint->connectedAnchor(), other.rotation());
    if (line->positionCount() < 2)
        line->SetPositionCount(2);
    line->SetPosition(0, {a.x, a.y, 0});
    line->SetPosition(1, {b.x, b.y, 0});
}

}  // namespace Gravewick
