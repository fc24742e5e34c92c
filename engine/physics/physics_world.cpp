/*
 * Runs the 2D simulation on Box2D and keeps a record for each body, collider and joint that
 * components register through Link. Bodies are created at once, while colliders and joints are
 * marked dirty and built by a sync, either in the next step or in an earlier Flush. Records of
 * removed bodies and colliders can outlive their components, because queued contacts may still
 * name them. Physics2D forwards to the world of the current Runtime.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/constant_force2d.h"
#include "engine/physics/detail/link.h"
#include "engine/physics/detail/world_impl.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/physics/surface_effector2d.h"

namespace engine {

using physics_detail::BodyRecord;
using physics_detail::ColliderRecord;
using physics_detail::FromB2;
using physics_detail::JointRecord;
using physics_detail::kRadPerDeg;
using physics_detail::Link;
using physics_detail::ToB2;

namespace {

// Velocity and position iterations of the solver.
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

}  // namespace

// ---- PhysicsWorld ---------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl type to destroy it.
PhysicsWorld::~PhysicsWorld() = default;

Vec2 PhysicsWorld::gravity() const {
    return FromB2(impl_->world.GetGravity());
}

void PhysicsWorld::SetGravity(Vec2 gravity) {
    impl_->world.SetGravity(ToB2(gravity));
}

void PhysicsWorld::SetAllowSleeping(bool allow) {
    impl_->world.SetAllowSleeping(allow);
}

size_t PhysicsWorld::bodyCount() const {
    size_t n = 0;
    // A record can be in the list without a Box2D body, so only those that have one are counted.
    for (auto& b : impl_->bodies)
        n += b->body != nullptr;
    return n;
}

size_t PhysicsWorld::jointCount() const {
    // Asks Box2D, so a joint that is still waiting to be built or is broken does not count.
    return static_cast<size_t>(impl_->world.GetJointCount());
}

void PhysicsWorld::Flush() {
    impl_->Sync(false);
}

void PhysicsWorld::FixedStep(double dt) {
    Impl& w = *impl_;
    {
        // Clears the flag even if something in the block throws. While it is set, removals through
        // Link do not deliver contacts, which keeps their callbacks out of the middle of a step.
        struct InStep {
            bool& flag;
            explicit InStep(bool& f) : flag(f) { flag = true; }
            ~InStep() { flag = false; }
        } inStep(w.inStep);
        w.Sync(true);
        w.ApplyEffectors();
        w.world.Step(static_cast<float>(dt), kVelocityIterations, kPositionIterations);
        w.WriteBack();
    }
    // Comes after the flag is cleared and the poses are written back, so callbacks see the new
    // poses.
    w.Deliver();
}

// ---- calls from the components --------------------------------------------------------------

BodyRecord* Link::AddBody(PhysicsWorld& world, Rigidbody2D& body, Vec2 velocity,
                          float angularVelocity) {
    PhysicsWorld::Impl& w = *world.impl_;
    auto rec = std::make_unique<BodyRecord>();
    rec->component = &body;
    const RigidbodySettings& s = body.settings();
    const Transform& t = body.gameObject().transform();
    b2BodyDef def;
    def.type = s.bodyType == RigidbodyType2D::Dynamic     ? b2_dynamicBody
               : s.bodyType == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                          : b2_staticBody;
    def.position = ToB2(t.position().xy());
    // Transforms use degrees and Box2D radians: 90 becomes about 1.5708.
    def.angle = t.rotation() * kRadPerDeg;
    def.linearVelocity = ToB2(velocity);
    def.angularVelocity = angularVelocity * kRadPerDeg;
    def.linearDamping = s.linearDrag;
    def.angularDamping = s.angularDrag;
    def.gravityScale = s.gravityScale;
    def.fixedRotation = s.freezeRotation;
    def.bullet = s.collisionDetection == CollisionDetectionMode2D::Continuous;
    def.enabled = s.simulated;
    // Leads from a b2Body back to its record. The record is on the heap behind a unique_ptr, so
    // its address holds when the bodies vector grows.
    def.userData.pointer = reinterpret_cast<uintptr_t>(rec.get());
    rec->body = w.world.CreateBody(&def);
    // The pose just copied counts as seen, so it is not taken for a later transform write.
    rec->seenChange = t.changeCount();
    BodyRecord* out = rec.get();
    // emplace leaves an existing entry alone: a second body on the object is still created, but
    // the map goes on naming the first.
    if (!w.bodyByObject.emplace(&body.gameObject(), out).second)
        LogWarning("two Rigidbody2D on " + body.gameObject().HierarchyPath() +
                   ": only the first one carries the colliders");
    w.bodies.push_back(std::move(rec));
    // A new body can become the nearest one for colliders below it, change the parent-first order,
    // or be the one a joint is waiting for.
    w.orderDirty = w.attachDirty = w.jointsDirty = true;
    return out;
}

void Link::RemoveBody(PhysicsWorld& world, BodyRecord* record) {
    PhysicsWorld::Impl& w = *world.impl_;
    if (!record)
        return;
    w.RetireBody(*record);
    // This list holds plain pointers, so the record must leave it before CollectGarbage can free
    // it.
    std::erase(w.order, record);
    // Contacts still to be delivered name the record: it goes once they are.
    record->component = nullptr;
    w.garbage = true;
    w.CollectGarbage();
    // Outside a step the contacts that ended with the body go out now; inside one, FixedStep
    // delivers them at its end.
    if (!w.inStep)
        w.Deliver();
}

void Link::BodyChanged(PhysicsWorld& world, BodyRecord* record) {
    if (record)
        world.impl_->ApplyMass(*record);  // at once, so a force right after sees the new mass
}

ColliderRecord* Link::AddCollider(PhysicsWorld& world, Collider2D& collider,
                                  ColliderRecord* previous) {
    PhysicsWorld::Impl& w = *world.impl_;
    ColliderRecord* rec = previous;
    // Serials start at 1 and are given once per record: the first two colliders get 1 and 2, and
    // one that returns with its previous record keeps its number.
    if (!rec) {
        auto up = std::make_unique<ColliderRecord>();
        rec = up.get();
        rec->component = &collider;
        rec->serial = w.nextSerial++;
        w.colliders.push_back(std::move(up));
    }
    rec->registered = true;
    rec->attachDirty = rec->shapeDirty = true;
    w.attachDirty = w.shapesDirty = true;
    return rec;
}

void Link::RemoveCollider(PhysicsWorld& world, ColliderRecord* record) {
    if (!record)
        return;
    // The record and its component pointer stay, so the same record can be passed to AddCollider
    // again. ColliderGone is the final removal.
    world.impl_->Unregister(*record);
    if (!world.impl_->inStep)
        world.impl_->Deliver();
}

void Link::ColliderGone(PhysicsWorld& world, ColliderRecord* record) {
    if (!record)
        return;
    world.impl_->Unregister(*record);
    record->component = nullptr;
    world.impl_->garbage = true;
    world.impl_->CollectGarbage();
}

void Link::ColliderChanged(PhysicsWorld& world, ColliderRecord* record) {
    if (!record)
        return;
    record->shapeDirty = true;
    world.impl_->shapesDirty = true;
}

JointRecord* Link::AddJoint(PhysicsWorld& world, Joint2D& joint) {
    auto up = std::make_unique<JointRecord>();
    up->component = &joint;
    JointRecord* rec = up.get();
    world.impl_->joints.push_back(std::move(up));
    world.impl_->jointsDirty = true;
    return rec;
}

void Link::RemoveJoint(PhysicsWorld& world, JointRecord* record) {
    if (!record)
        return;
    // The Box2D joint goes first, while the record still points to it. The record is then freed at
    // once, unlike those of bodies and colliders, which wait for garbage collection.
    world.impl_->DestroyJoint(*record);
    std::erase_if(world.impl_->joints,
                  [record](const std::unique_ptr<JointRecord>& j) { return j.get() == record; });
}

void Link::JointChanged(PhysicsWorld& world, JointRecord* record) {
    if (!record)
        return;
    record->dirty = true;
    // Lets the next sync build a joint that had lost its body, which is how a new connected body
    // revives it.
    record->broken = false;
    world.impl_->jointsDirty = true;
}

void Link::AddConstantForce(PhysicsWorld& world, ConstantForce2D& force) {
    // The world does not own the component, so it has to be removed from this list before it is
    // destroyed.
    world.impl_->forces.push_back(&force);
}
void Link::RemoveConstantForce(PhysicsWorld& world, ConstantForce2D& force) {
    std::erase(world.impl_->forces, &force);
}
void Link::AddSurfaceEffector(PhysicsWorld& world, SurfaceEffector2D& effector) {
    world.impl_->effectors.push_back(&effector);
}
void Link::RemoveSurfaceEffector(PhysicsWorld& world, SurfaceEffector2D& effector) {
    std::erase(world.impl_->effectors, &effector);
}

void Link::HierarchyChanged(PhysicsWorld& world) {
    // A new parent can change both which body a collider belongs to and which bodies must come
    // first.
    world.impl_->attachDirty = world.impl_->orderDirty = true;
}

Rigidbody2D* Link::NearestBody(const PhysicsWorld& world, const GameObject& object) {
    // Climbs from the object itself to the root and stops at the first live body; a record without
    // a Box2D body is passed over.
    for (const GameObject* o = &object; o; o = o->parent())
        if (BodyRecord* b = world.impl_->BodyRecordOn(*o); b && b->body)
            return b->component;
    return nullptr;
}

Rigidbody2D* Link::BodyOn(const PhysicsWorld& world, const GameObject& object) {
    // Looks at this object only, never at its parents, since a joint acts on the body beside it.
    BodyRecord* b = world.impl_->BodyRecordOn(object);
    return b && b->body ? b->component : nullptr;
}

// ---- Physics2D ------------------------------------------------------------------------------

Vec2 Physics2D::gravity() {
    // The runtime is looked up on each call, so no world pointer is kept that could outlast it.
    return Runtime::Current().Get<PhysicsWorld>().gravity();
}
void Physics2D::SetGravity(Vec2 gravity) {
    Runtime::Current().Get<PhysicsWorld>().SetGravity(gravity);
}
std::vector<Collider2D*> Physics2D::OverlapBox(Vec2 centre, Vec2 size, float angleDegrees) {
    return Runtime::Current().Get<PhysicsWorld>().OverlapBox(centre, size, angleDegrees);
}
void Physics2D::OverlapBox(Vec2 centre, Vec2 size, float angleDegrees,
                           std::vector<Collider2D*>& out) {
    Runtime::Current().Get<PhysicsWorld>().OverlapBox(centre, size, angleDegrees, out);
}

std::optional<Vec2> Physics2D::FirstStaticHit(Vec2 from, Vec2 to) {
    return Runtime::Current().Get<PhysicsWorld>().FirstStaticHit(from, to);
}

}  // namespace engine
