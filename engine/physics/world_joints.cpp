#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/detail/link.h"
#include "engine/physics/detail/world_impl.h"
#include "engine/physics/distance_joint2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/rigidbody2d.h"

namespace engine {

using physics_detail::BodyRecord;
using physics_detail::FromB2;
using physics_detail::JointRecord;
using physics_detail::kRadPerDeg;
using physics_detail::Link;
using physics_detail::ToB2;

void PhysicsWorld::Impl::BuildJoint(JointRecord& rec) {
    Joint2D& j = *rec.component;
    rec.dirty = false;
    BodyRecord* own = BodyRecordOn(j.gameObject());
    if (!own || !own->body) {
        // Waits for a body on its object; a template that never gives one is a mistake.
        if (!rec.toldNoBody && !j.gameObject().GetComponent<Rigidbody2D>()) {
            LogError(std::string(j.TypeName()) + " on " + j.gameObject().HierarchyPath() +
                     " needs a Rigidbody2D on the same object; until then it holds nothing");
            rec.toldNoBody = true;
        }
        return;
    }
    Rigidbody2D* other = j.connectedBody();
    if (Link::ConnectedBodyWasSet(j) && !other) {
        rec.broken = true;
        return;
    }
    b2Body* bodyB = ground;
    if (other) {
        BodyRecord* ob = Link::Record(*other);
        if (!ob || !ob->body)
            return;  // the connected body is switched off for now
        bodyB = ob->body;
    }
    b2Body* bodyA = own->body;
    if (bodyA == bodyB) {
        LogError("joint " + std::string(j.TypeName()) + " on " + j.gameObject().HierarchyPath() +
                 " is connected to its own body; it holds nothing");
        rec.broken = true;
        return;
    }
    // Anchors are points of each body's own frame: its object's position and rotation, the
    // object's scale left out, so a joint made while its object is scaled (or still at scale 0
    // as it grows in) holds where its settings say. Without a connected body the connected
    // anchor is a world point (the ground body sits at the origin, unturned).
    const b2Vec2 localA = ToB2(j.anchor());
    const b2Vec2 worldA = bodyA->GetWorldPoint(localA);
    if (j.autoConfigureConnectedAnchor())
        Link::StoreConnectedAnchor(j, FromB2(bodyB->GetLocalPoint(worldA)));
    const b2Vec2 localB = ToB2(j.settings().connectedAnchor);
    const b2Vec2 worldB = bodyB->GetWorldPoint(localB);

    b2Joint* made = nullptr;
    if (auto* hinge = dynamic_cast<HingeJoint2D*>(&j)) {
        const HingeSettings& h = hinge->hinge();
        b2RevoluteJointDef def;
        def.bodyA = bodyA;
        def.bodyB = bodyB;
        def.localAnchorA = localA;
        def.localAnchorB = localB;
        def.referenceAngle = bodyB->GetAngle() - bodyA->GetAngle();
        def.collideConnected = j.enableCollision();
        def.enableLimit = h.useLimits;
        def.lowerAngle = std::min(h.lowerAngle, h.upperAngle) * kRadPerDeg;
        def.upperAngle = std::max(h.lowerAngle, h.upperAngle) * kRadPerDeg;
        def.enableMotor = h.useMotor;
        def.motorSpeed = h.motorSpeed * kRadPerDeg;
        def.maxMotorTorque = h.maxMotorTorque;
        def.userData.pointer = reinterpret_cast<uintptr_t>(&rec);
        made = world.CreateJoint(&def);
    } else if (auto* dist = dynamic_cast<DistanceJoint2D*>(&j)) {
        float length =
            dist->autoConfigureDistance() ? (worldA - worldB).Length() : dist->distance();
        if (dist->autoConfigureDistance())
            Link::StoreDistance(*dist, length);
        length = std::max(length, b2_linearSlop);
        b2DistanceJointDef def;
        def.bodyA = bodyA;
        def.bodyB = bodyB;
        def.localAnchorA = localA;
        def.localAnchorB = localB;
        def.length = length;
        def.maxLength = length;
        def.minLength = dist->maxDistanceOnly() ? b2_linearSlop : length;
        def.stiffness = 0;  // rigid within its limits
        def.damping = 0;
        def.collideConnected = j.enableCollision();
        def.userData.pointer = reinterpret_cast<uintptr_t>(&rec);
        made = world.CreateJoint(&def);
    }
    rec.joint = made;
}

}  // namespace engine
