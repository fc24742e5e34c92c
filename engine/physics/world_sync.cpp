// The world's bookkeeping between steps: what changed since the last step, and the poses
// written back after it.
#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/constant_force2d.h"
#include "engine/physics/detail/fixture_builder.h"
#include "engine/physics/detail/link.h"
#include "engine/physics/detail/world_impl.h"
#include "engine/physics/joint2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/physics/surface_effector2d.h"

namespace engine {

using physics_detail::BodyRecord;
using physics_detail::ColliderRecord;
using physics_detail::JointRecord;
using physics_detail::kDegPerRad;
using physics_detail::kRadPerDeg;
using physics_detail::Link;
using physics_detail::ToB2;

namespace {

// The pose a body takes from its object: position and rotation, no scale.
Affine2D RigidPose(const Transform& t) {
    // The scale is fixed at 1 because a Box2D body has none. Whatever scale the object has ends up
    // in the collider frame instead and is built into the fixtures.
    return Affine2D::FromTRS(t.position().xy(), t.rotation(), {1, 1});
}

// The tolerance absorbs the rounding noise of inverting and multiplying poses, so a collider that
// merely rode along with its body is not rebuilt. An offset going from 0.5 to 0.500004 counts as
// the same frame; 0.50002 does not.
bool SameFrame(const Affine2D& x, const Affine2D& y) {
    constexpr float eps = 1e-5f;
    return std::fabs(x.a - y.a) < eps && std::fabs(x.b - y.b) < eps && std::fabs(x.c - y.c) < eps &&
           std::fabs(x.d - y.d) < eps && std::fabs(x.tx - y.tx) < eps &&
           std::fabs(x.ty - y.ty) < eps;
}

// A root object has depth 0 and its child depth 1. RefreshOrder sorts bodies by this number.
int DepthOf(const GameObject& o) {
    int d = 0;
    for (const GameObject* p = o.parent(); p; p = p->parent())
        ++d;
    return d;
}

}  // namespace

// ---- Impl -----------------------------------------------------------------------------------

PhysicsWorld::Impl::Impl() {
    world.SetContactListener(&recorder);
    world.SetDestructionListener(&recorder);
    b2BodyDef def;
    // A default b2BodyDef is static and sits at the origin. This body has no record, so Sync and
    // WriteBack never touch it.
    ground = world.CreateBody(&def);
    batch.reserve(256);
}

PhysicsWorld::Impl::~Impl() {
    // Components are gone by now (scenes end before subsystems); drop what they left.
    world.SetContactListener(nullptr);
    world.SetDestructionListener(nullptr);
}

// A body whose component is no longer alive counts as absent even while its record is still in the
// map, so collider and joint lookups stop using it before RetireBody has run.
BodyRecord* PhysicsWorld::Impl::BodyRecordOn(const GameObject& object) const {
    auto it = bodyByObject.find(&object);
    if (it == bodyByObject.end() || !it->second->component->alive())
        return nullptr;
    return it->second;
}

// Neighbours are woken first, while the contacts that lead to them still exist. Each fixture
// leaves the list before it is destroyed, so contact callbacks never see the list holding a dying
// fixture.
void PhysicsWorld::Impl::DestroyFixtures(ColliderRecord& rec) {
    // Each destruction ends the fixture's contacts through the recorder.
    if (!rec.fixtures.empty())
        physics_detail::WakeTouching(rec.fixtures.front()->GetBody());
    while (!rec.fixtures.empty()) {
        b2Fixture* f = rec.fixtures.back();
        rec.fixtures.pop_back();
        f->GetBody()->DestroyFixture(f);
    }
    // Removing a fixture makes Box2D recompute the body's mass from what is left, so the
    // component's mass has to be applied again.
    if (rec.attached)
        rec.attached->massDirty = true;
}

// Leaves the record with no fixtures and no body of either kind, ready for RebuildShapes. Fixtures
// go first: destroying the static body would free them too and leave dangling pointers in
// rec.fixtures.
void PhysicsWorld::Impl::Detach(ColliderRecord& rec) {
    DestroyFixtures(rec);
    if (rec.attached) {
        std::erase(rec.attached->colliders, &rec);
        rec.attached->massDirty = true;
        rec.attached = nullptr;
    }
    if (rec.ownStatic) {
        world.DestroyBody(rec.ownStatic);
        rec.ownStatic = nullptr;
    }
    rec.shapeDirty = true;
}

// Calling it twice does nothing the second time. The record itself stays in the list until
// CollectGarbage finds its component gone.
void PhysicsWorld::Impl::Unregister(ColliderRecord& rec) {
    if (!rec.registered)
        return;
    Detach(rec);
    rec.registered = false;
    rec.surfaceSpeed = 0;
}

void PhysicsWorld::Impl::RetireBody(BodyRecord& rec) {
    if (!rec.body)
        return;
    // The links are cleared by hand rather than through Detach, which would erase from
    // rec.colliders while this loop walks it.
    for (ColliderRecord* c : rec.colliders) {
        DestroyFixtures(*c);
        c->attached = nullptr;
        c->attachDirty = true;
        c->shapeDirty = true;
    }
    rec.colliders.clear();
    physics_detail::WakeTouching(rec.body);
    world.DestroyBody(rec.body);  // joints on it say goodbye and get rebuilt or broken
    rec.body = nullptr;
    // The slot is erased only if it is this record's own. The emplace below leaves an occupied
    // slot alone, so the first remaining body in list order wins.
    auto it = bodyByObject.find(&rec.component->gameObject());
    if (it != bodyByObject.end() && it->second == &rec)
        bodyByObject.erase(it);
    // Another body on the same object (a content mistake) takes over the slot.
    for (auto& other : bodies)
        if (other.get() != &rec && other->body &&
            &other->component->gameObject() == &rec.component->gameObject())
            bodyByObject.emplace(&rec.component->gameObject(), other.get());
    // Must happen here and not at the next RefreshOrder, because the loops over order use
    // rec->body without a null check. Erasing keeps the rest sorted, so orderDirty can stay as it
    // is.
    std::erase(order, &rec);
    attachDirty = true;
    jointsDirty = true;
}

// Ties each registered collider to the nearest live body on its own object or up its parents. With
// a body on a car and a collider on its door, the door's shapes join the car; give the door its
// own body and they move over to that.
void PhysicsWorld::Impl::RefreshAttachments() {
    for (auto& up : colliders) {
        ColliderRecord& rec = *up;
        if (!rec.registered)
            continue;
        Rigidbody2D* rb = nullptr;
        for (const GameObject* o = &rec.component->gameObject(); o && !rb; o = o->parent())
            if (BodyRecord* b = BodyRecordOn(*o); b && b->body)
                rb = b->component;
        BodyRecord* want = rb ? Link::Record(*rb) : nullptr;
        // The second half catches a collider with no body above it and no static body yet. Detach
        // marks its shape dirty, and RebuildShapes then creates the static body. One that already
        // has its static body is left alone.
        if (want != rec.attached || (!want && !rec.ownStatic)) {
            Detach(rec);
            rec.attached = want;
            if (want) {
                want->colliders.push_back(&rec);
                want->massDirty = true;
            }
        }
        rec.attachDirty = false;
    }
    attachDirty = false;
    shapesDirty = true;
}

// Parents come before children because writing a parent's pose also moves its child objects;
// WriteBack then sets each child body's own world pose last. Bodies of equal depth keep their list
// order.
void PhysicsWorld::Impl::RefreshOrder() {
    order.clear();
    for (auto& b : bodies) {
        if (!b->body)
            continue;
        b->depth = DepthOf(b->component->gameObject());
        order.push_back(b.get());
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const BodyRecord* x, const BodyRecord* y) { return x->depth < y->depth; });
    orderDirty = false;
}

// The frame maps the collider's local space into its body's space. For an unrotated body at (10,
// 0) and an unrotated collider object at (12, 1), its offset is (2, 1), and any scale stays in it.
void PhysicsWorld::Impl::RebuildShapes(ColliderRecord& rec) {
    DestroyFixtures(rec);
    const Transform& t = rec.component->gameObject().transform();
    b2Body* body = nullptr;
    Affine2D frame;
    if (rec.attached) {
        body = rec.attached->body;
        frame = RigidPose(rec.attached->component->gameObject().transform()).Inverse() *
                t.localToWorld();
        rec.attached->massDirty = true;
    } else {
        // The static body is kept across rebuilds and only moved; Detach is what destroys it.
        if (!rec.ownStatic) {
            b2BodyDef def;
            def.type = b2_staticBody;
            rec.ownStatic = world.CreateBody(&def);
        }
        rec.ownStatic->SetTransform(ToB2(t.position().xy()), t.rotation() * kRadPerDeg);
        body = rec.ownStatic;
        // Position and rotation cancel out here, since the static body already carries them. What
        // remains is mainly the scale.
        frame = RigidPose(t).Inverse() * t.localToWorld();
    }
    physics_detail::FixtureBuilder builder(*body, frame, rec.component->settings(), rec);
    Link::BuildShapes(*rec.component, builder);
    // Sync compares against this snapshot to tell a real change of shape from plain movement.
    rec.shapeFrame = frame;
    rec.seenChange = t.changeCount();
    rec.shapeDirty = false;
}

// Gives a dynamic body exactly the component's mass, whatever its fixtures weigh. Other body types
// have no mass in Box2D, so for them only the flag is cleared.
void PhysicsWorld::Impl::ApplyMass(BodyRecord& rec) {
    rec.massDirty = false;
    if (!rec.body || rec.body->GetType() != b2_dynamicBody)
        return;
    rec.body->ResetMassData();
    b2MassData md;
    rec.body->GetMassData(&md);
    // The floor matters because Box2D turns a dynamic body's mass of zero or less into 1; a mass
    // of 0 becomes 0.0001 here instead.
    const float m = std::max(rec.component->mass(), 1e-4f);
    if (md.mass > 0) {
        // Keep where the colliders put the centre and how they spread the inertia.
        const float cc = b2Dot(md.center, md.center);
        const float k = m / md.mass;
        // Box2D gives inertia about the body origin, so the centre's share is taken off, the rest
        // scaled, and the share put back with the new mass. Mass 2, inertia 3 and centre (1, 0)
        // scaled to mass 6 give (3 - 2) * 3 + 6 * 1 = 9.
        md.I = (md.I - md.mass * cc) * k + m * cc;
        md.mass = m;
    } else {
        // No collider: behave like a half-metre square of that mass.
        md.mass = m;
        md.center.SetZero();
        // The formula is m * (w² + h²) / 12 with both sides 0.5, so a mass of 12 gets an inertia
        // of 0.5.
        md.I = m * (0.25f + 0.25f) / 12.0f;
    }
    rec.body->SetMassData(&md);
}

// Record and joint forget each other before the joint is destroyed, so neither can be reached
// through the other afterwards. The dirty and broken flags are left to the caller.
void PhysicsWorld::Impl::DestroyJoint(JointRecord& rec) {
    if (rec.joint) {
        b2Joint* j = rec.joint;
        rec.joint = nullptr;
        j->GetUserData().pointer = 0;
        world.DestroyJoint(j);
    }
}

// The order of the stages matters: attachments decide which body a shape is built on, shapes
// change the mass, and joints are built last, on bodies already posed and weighed. Outside a step,
// bodies and colliders no longer alive keep their place in the world.
void PhysicsWorld::Impl::Sync(bool inStep) {
    if (inStep) {
        // Destroyed this frame: out of the world before the step, so nothing touches them.
        for (auto& b : bodies)
            if (b->body && !b->component->alive())
                RetireBody(*b);
        for (auto& c : colliders)
            if (c->registered && !c->component->alive())
                Unregister(*c);
    }
    for (auto& j : joints) {
        JointRecord& rec = *j;
        if (!rec.component->alive()) {
            DestroyJoint(rec);
            continue;
        }
        // A connected body that went away breaks the joint for good.
        if (Link::ConnectedBodyWasSet(*rec.component) && !rec.component->connectedBody() &&
            !rec.broken) {
            DestroyJoint(rec);
            rec.broken = true;
            rec.dirty = false;
        }
        // Unlike a broken joint, one whose own body is gone stays dirty and is built again once
        // the object has a body.
        if (rec.joint && !BodyRecordOn(rec.component->gameObject()))
            DestroyJoint(rec), rec.dirty = true;
        if (!rec.joint && !rec.broken)
            jointsDirty = true;
    }

    if (attachDirty)
        RefreshAttachments();
    if (orderDirty)
        RefreshOrder();

    // Teleports: a transform written from outside since the body last matched it.
    for (BodyRecord* rec : order) {
        const Transform& t = rec->component->gameObject().transform();
        // WriteBack stores the count after its own writes, so a mismatch here means someone else
        // moved the object.
        if (t.changeCount() == rec->seenChange)
            continue;
        rec->body->SetTransform(ToB2(t.position().xy()), t.rotation() * kRadPerDeg);
        rec->body->SetAwake(true);
        // Bodies that rested against it must wake too, or they would stay asleep with their
        // support gone.
        physics_detail::WakeTouching(rec->body);
        rec->seenChange = t.changeCount();
    }

    for (auto& up : colliders) {
        ColliderRecord& rec = *up;
        if (!rec.registered)
            continue;
        const Transform& t = rec.component->gameObject().transform();
        if (!rec.shapeDirty && t.changeCount() != rec.seenChange) {
            const Affine2D pose = rec.attached
                                      ? RigidPose(rec.attached->component->gameObject().transform())
                                      : RigidPose(t);
            const Affine2D frame = pose.Inverse() * t.localToWorld();
            // Moving or turning a lone collider keeps its frame, so shifting the static body is
            // enough. Scaling it, or moving it relative to its attached body, changes the frame
            // and needs new fixtures.
            if (!SameFrame(frame, rec.shapeFrame))
                rec.shapeDirty = true;
            else if (rec.ownStatic) {
                rec.ownStatic->SetTransform(ToB2(t.position().xy()), t.rotation() * kRadPerDeg);
                physics_detail::WakeTouching(rec.ownStatic);
            }
            rec.seenChange = t.changeCount();
        }
        if (rec.shapeDirty)
            RebuildShapes(rec);
    }
    shapesDirty = false;

    for (BodyRecord* rec : order)
        if (rec->massDirty)
            ApplyMass(*rec);

    if (jointsDirty) {
        // Cleared before the loop so that a joint still waiting for a body can raise it again.
        jointsDirty = false;
        for (auto& j : joints) {
            if (!j->component->alive() || j->broken)
                continue;
            if (j->dirty || !j->joint) {
                DestroyJoint(*j);
                BuildJoint(*j);
                if (!j->joint && !j->broken)
                    jointsDirty = true;  // waits for a body; tried again next time
            }
        }
    }
}

// Speeds are summed into a separate field first, so several effectors on one object add up and the
// total can be compared with the last one. Speeds 2 and -0.5 give each registered collider on the
// object 1.5; a collider without an effector falls back to 0.
void PhysicsWorld::Impl::ApplyEffectors() {
    for (auto& c : colliders)
        c->nextSurfaceSpeed = 0;
    for (SurfaceEffector2D* e : effectors) {
        if (!e->alive())
            continue;
        GameObject& o = e->gameObject();
        for (size_t i = 0; i < o.componentCount(); ++i)
            if (auto* col = dynamic_cast<Collider2D*>(&o.componentAt(i)))
                if (ColliderRecord* c = Link::Record(*col); c && c->registered)
                    c->nextSurfaceSpeed += e->speed();
    }
    for (auto& c : colliders) {
        if (c->nextSurfaceSpeed == c->surfaceSpeed)
            continue;
        c->surfaceSpeed = c->nextSurfaceSpeed;
        // A belt that starts or changes must move what already sleeps on it.
        if (!c->fixtures.empty())
            physics_detail::WakeTouching(c->fixtures.front()->GetBody());
    }
    for (ConstantForce2D* f : forces) {
        if (!f->alive())
            continue;
        BodyRecord* rec = BodyRecordOn(f->gameObject());
        if (!rec || !rec->body || rec->body->GetType() != b2_dynamicBody)
            continue;
        // The relative force turns with the body: (1, 0) on a body rotated by 90 degrees pushes
        // along (0, 1).
        b2Vec2 force =
            ToB2(f->force()) + b2Mul(rec->body->GetTransform().q, ToB2(f->relativeForce()));
        // A zero force is skipped because applying it with the wake flag would keep the body from
        // ever sleeping.
        if (force.x != 0 || force.y != 0)
            rec->body->ApplyForceToCenter(force, true);
        if (f->torque() != 0)
            rec->body->ApplyTorque(f->torque(), true);
    }
}

void PhysicsWorld::Impl::WriteBack() {
    for (BodyRecord* rec : order) {
        b2Body* body = rec->body;
        if (body->GetType() == b2_staticBody || !body->IsEnabled())
            continue;
        Transform& t = rec->component->gameObject().transform();
        // A sleeping body is still written when its object's transform has changed since, which
        // puts the object back at the body's pose.
        if (!body->IsAwake() && t.changeCount() == rec->seenChange)
            continue;
        const b2Vec2 p = body->GetPosition();
        t.SetPositionAndRotation({p.x, p.y, t.position().z}, body->GetAngle() * kDegPerRad);
        // Read after the write, so the next Sync does not take this move for a teleport. The
        // attached colliders get the same treatment, which spares them a frame comparison.
        rec->seenChange = t.changeCount();
        for (ColliderRecord* c : rec->colliders)
            c->seenChange = c->component->gameObject().transform().changeCount();
    }
}

// Records are freed only when no recorded events wait and none are being delivered, so no event
// can outlive a record it refers to. If it is too early, the flag stays set for a later call.
void PhysicsWorld::Impl::CollectGarbage() {
    if (!garbage || delivering || !recorder.events().empty())
        return;
    std::erase_if(colliders,
                  [](const std::unique_ptr<ColliderRecord>& c) { return c->component == nullptr; });
    std::erase_if(bodies,
                  [](const std::unique_ptr<BodyRecord>& b) { return b->component == nullptr; });
    garbage = false;
}

}  // namespace engine
