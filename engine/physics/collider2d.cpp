/*
 * Ties a collider's settings and lifetime to a record in the physics world. Enabling fetches the
 * world and obtains the record; later setting changes, re-parenting, disabling and destruction are
 * reported through Link. Setters build a full candidate and pass it to SetSettings, so one check
 * guards them all.
 */
#include "engine/physics/collider2d.h"

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/physics/detail/link.h"
#include "engine/physics/detail/settings_check.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"

namespace engine {

using physics_detail::Link;
using physics_detail::With;

namespace {

physics_detail::SettingsCheck CheckSurface(const ColliderSettings& s) {
    physics_detail::SettingsCheck c;
    c.Finite("offset", s.offset);
    c.NotNegative("friction", s.friction);
    c.NotNegative("bounciness", s.bounciness);
    return c;
}

}  // namespace

// A collider that was never enabled has no world, so there is nothing to report.
Collider2D::~Collider2D() {
    if (record_ && world_)
        Link::ColliderGone(*world_, record_);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    // Before the first enable world_ is still null, so the current runtime is asked instead;
    // without a physics world there the answer is null.
    PhysicsWorld* w = world_ ? world_ : Runtime::Current().Find<PhysicsWorld>();
    return w ? Link::NearestBody(*w, gameObject()) : nullptr;
}

GameObject& Collider2D::bodyObject() const {
    Rigidbody2D* rb = attachedRigidbody();
    return rb ? rb->gameObject() : gameObject();
}

void Collider2D::Deserialize(FieldReader& f) {
    ColliderSettings s = settings_;
    f.Read("offset", s.offset);
    f.Read("isTrigger", s.isTrigger);
    f.Read("friction", s.friction);
    f.Read("bounciness", s.bounciness);
    physics_detail::Enforce(CheckSurface(s), *this, f);
    settings_ = s;
}

void Collider2D::OnEnable() {
    world_ = &Runtime::Current().Get<PhysicsWorld>();
    // The record from an earlier enable goes back in; it is null the first time. OnDisable leaves
    // both pointers set.
    record_ = Link::AddCollider(*world_, *this, record_);
}

void Collider2D::OnDisable() {
    if (world_)
        Link::RemoveCollider(*world_, record_);
}

void Collider2D::OnTransformParentChanged() {
    if (world_)
        Link::HierarchyChanged(*world_);
}

void Collider2D::MarkShapeDirty() {
    // Before the first enable there is no record to mark, and the change simply stays in the
    // settings.
    if (world_)
        Link::ColliderChanged(*world_, record_);
}

void Collider2D::SetSettings(const ColliderSettings& settings) {
    physics_detail::Enforce(CheckSurface(settings), *this);
    settings_ = settings;
    MarkShapeDirty();
}

void Collider2D::SetIsTrigger(bool trigger) {
    SetSettings(With(settings_, &ColliderSettings::isTrigger, trigger));
}
void Collider2D::SetOffset(Vec2 offset) {
    SetSettings(With(settings_, &ColliderSettings::offset, offset));
}
void Collider2D::SetFriction(float friction) {
    SetSettings(With(settings_, &ColliderSettings::friction, friction));
}
void Collider2D::SetBounciness(float bounciness) {
    SetSettings(With(settings_, &ColliderSettings::bounciness, bounciness));
}

}  // namespace engine
