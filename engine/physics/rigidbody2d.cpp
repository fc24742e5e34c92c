/*
 * Ties a rigid body component to a Box2D body that the physics world holds for it. Settings and
 * starting velocities live in the component, and `record_` leads to the Box2D body while the
 * component is enabled. A settings change is checked as a whole, stored, then pushed to the body
 * by Apply. Motion calls act on the body when there is one; without it the getters fall back on
 * stored values or the transform, and forces are dropped. Box2D works in radians, so angles are
 * converted from and to degrees on the way.
 */
#include "engine/physics/rigidbody2d.h"

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/physics/detail/link.h"
#include "engine/physics/detail/records.h"
#include "engine/physics/detail/settings_check.h"
#include "engine/physics/physics_world.h"

namespace engine {

using physics_detail::FromB2;
using physics_detail::kDegPerRad;
using physics_detail::kRadPerDeg;
using physics_detail::Link;
using physics_detail::ToB2;
using physics_detail::With;

namespace {

// Static leaves the switch by `break`, so a value outside the enum also ends up as a static body.
b2BodyType ToB2(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Dynamic:
            return b2_dynamicBody;
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            break;
    }
    return b2_staticBody;
}

// The limits 3 and 2 match the number of names Deserialize lists for each enum, so a new mode has
// to be added in both places.
physics_detail::SettingsCheck CheckBody(const RigidbodySettings& s) {
    physics_detail::SettingsCheck c;
    c.InRange("bodyType", static_cast<int>(s.bodyType), 3);
    c.Positive("mass", s.mass);
    c.NotNegative("linearDrag", s.linearDrag);
    c.NotNegative("angularDrag", s.angularDrag);
    c.Finite("gravityScale", s.gravityScale);
    c.InRange("collisionDetection", static_cast<int>(s.collisionDetection), 2);
    return c;
}

}  // namespace

// OnDisable clears `record_`, so this removes the body only when the component dies while still
// holding one.
Rigidbody2D::~Rigidbody2D() {
    if (record_ && world_)
        Link::RemoveBody(*world_, record_);
}

void Rigidbody2D::Deserialize(FieldReader& f) {
    // Fields are read into a copy, so a value refused by Enforce leaves `settings_` as it was.
    RigidbodySettings s = settings_;
    f.ReadEnum("bodyType", s.bodyType, {"Dynamic", "Kinematic", "Static"});
    f.Read("mass", s.mass);
    f.Read("linearDrag", s.linearDrag);
    f.Read("angularDrag", s.angularDrag);
    f.Read("gravityScale", s.gravityScale);
    f.Read("simulated", s.simulated);
    f.Read("freezeRotation", s.freezeRotation);
    f.ReadEnum("collisionDetection", s.collisionDetection, {"Discrete", "Continuous"});
    physics_detail::Enforce(CheckBody(s), *this, f);
    settings_ = s;
    // Starting values only: OnEnable hands them to the world when it adds the body.
    f.Read("velocity", startVelocity_);
    f.Read("angularVelocity", startAngularVelocity_);
}

void Rigidbody2D::OnEnable() {
    world_ = &Runtime::Current().Get<PhysicsWorld>();
    record_ = Link::AddBody(*world_, *this, startVelocity_, startAngularVelocity_);
}

void Rigidbody2D::OnDisable() {
    if (!record_)
        return;
    // The velocities must be read before RemoveBody. A record may have no body, and then the
    // earlier starting values stay.
    if (record_->body) {
        // A body switched back on carries on as it was.
        startVelocity_ = FromB2(record_->body->GetLinearVelocity());
        startAngularVelocity_ = record_->body->GetAngularVelocity() * kDegPerRad;
    }
    // Cleared before the removal, so that during it this component already answers as one without
    // a body, and the destructor does not remove the record a second time.
    physics_detail::BodyRecord* rec = record_;
    record_ = nullptr;
    Link::RemoveBody(*world_, rec);
}

void Rigidbody2D::OnTransformParentChanged() {
    // OnDisable leaves `world_` set, so a disabled body that was enabled once still reports the
    // move.
    if (world_)
        Link::HierarchyChanged(*world_);
}

// Pushes `settings_` to the live body. Without one there is nothing to do, since the settings are
// already stored. Mass is not set directly here; BodyChanged comes last, when the body has its new
// type and flags.
void Rigidbody2D::Apply() {
    if (!record_ || !record_->body)
        return;
    b2Body* b = record_->body;
    if (b->GetType() != ToB2(settings_.bodyType)) {
        // SetType deletes the body's contacts, so the bodies touching it are woken first, while
        // those contacts still exist.
        physics_detail::WakeTouching(b);
        b->SetType(ToB2(settings_.bodyType));
    }
    b->SetLinearDamping(settings_.linearDrag);
    b->SetAngularDamping(settings_.angularDrag);
    b->SetGravityScale(settings_.gravityScale);
    // A real change stops the body's spin and makes Box2D recompute its mass data, hence the
    // comparison first.
    if (b->IsFixedRotation() != settings_.freezeRotation)
        b->SetFixedRotation(settings_.freezeRotation);
    b->SetBullet(settings_.collisionDetection == CollisionDetectionMode2D::Continuous);
    if (b->IsEnabled() != settings_.simulated) {
        // Disabling also destroys the contacts, so sleeping neighbours have to be woken before it
        // or they could stay hanging in place.
        physics_detail::WakeTouching(b);
        b->SetEnabled(settings_.simulated);
    }
    Link::BodyChanged(*world_, record_);
}

void Rigidbody2D::SetSettings(const RigidbodySettings& settings) {
    physics_detail::Enforce(CheckBody(settings), *this);
    settings_ = settings;
    Apply();
}

// Like the other single-field setters, this passes a copy of the settings with one field replaced
// through SetSettings, so the full check and Apply run each time. SetMass(0), for example, is
// refused and the old mass stays.
void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    SetSettings(With(settings_, &RigidbodySettings::bodyType, type));
}
void Rigidbody2D::SetMass(float kilograms) {
    SetSettings(With(settings_, &RigidbodySettings::mass, kilograms));
}
void Rigidbody2D::SetLinearDrag(float drag) {
    SetSettings(With(settings_, &RigidbodySettings::linearDrag, drag));
}
void Rigidbody2D::SetAngularDrag(float drag) {
    SetSettings(With(settings_, &RigidbodySettings::angularDrag, drag));
}
void Rigidbody2D::SetGravityScale(float scale) {
    SetSettings(With(settings_, &RigidbodySettings::gravityScale, scale));
}
void Rigidbody2D::SetSimulated(bool simulated) {
    SetSettings(With(settings_, &RigidbodySettings::simulated, simulated));
}
void Rigidbody2D::SetFreezeRotation(bool freeze) {
    SetSettings(With(settings_, &RigidbodySettings::freezeRotation, freeze));
}
void Rigidbody2D::SetCollisionDetection(CollisionDetectionMode2D mode) {
    SetSettings(With(settings_, &RigidbodySettings::collisionDetection, mode));
}

Vec2 Rigidbody2D::velocity() const {
    return record_ && record_->body ? FromB2(record_->body->GetLinearVelocity()) : startVelocity_;
}

void Rigidbody2D::SetVelocity(Vec2 v) {
    if (record_ && record_->body) {
        record_->body->SetLinearVelocity(ToB2(v));
        // Zero does not wake the body, so code that keeps setting zero on a resting body lets it
        // sleep.
        if (v.x != 0 || v.y != 0)
            record_->body->SetAwake(true);
    } else {
        // Kept as the starting velocity for the next OnEnable.
        startVelocity_ = v;
    }
}

float Rigidbody2D::angularVelocity() const {
    return record_ && record_->body ? record_->body->GetAngularVelocity() * kDegPerRad
                                    : startAngularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (record_ && record_->body) {
        record_->body->SetAngularVelocity(degreesPerSecond * kRadPerDeg);
        if (degreesPerSecond != 0)
            record_->body->SetAwake(true);
    } else {
        startAngularVelocity_ = degreesPerSecond;
    }
}

Vec2 Rigidbody2D::position() const {
    if (record_ && record_->body)
        return FromB2(record_->body->GetPosition());
    return gameObject().transform().position().xy();
}

void Rigidbody2D::SetPosition(Vec2 world) {
    Transform& t = gameObject().transform();
    // The body is two-dimensional, so the object keeps its own z.
    t.SetPosition({world.x, world.y, t.position().z});
    if (record_ && record_->body) {
        record_->body->SetTransform(ToB2(world), record_->body->GetAngle());
        record_->body->SetAwake(true);
        // SetTransform leaves the old contacts in place until the world next updates them, so this
        // reaches the bodies that rested on it where it was.
        physics_detail::WakeTouching(record_->body);
        // Read after the write above, so that this change of the transform counts as seen and is
        // not taken for a new move from outside.
        record_->seenChange = t.changeCount();
    }
}

float Rigidbody2D::rotation() const {
    if (record_ && record_->body)
        return record_->body->GetAngle() * kDegPerRad;
    return gameObject().transform().rotation();
}

void Rigidbody2D::SetRotation(float degrees) {
    Transform& t = gameObject().transform();
    t.SetRotation(degrees);
    if (record_ && record_->body) {
        // Box2D sets position and angle together, so the current position is passed back
        // unchanged.
        record_->body->SetTransform(record_->body->GetPosition(), degrees * kRadPerDeg);
        record_->body->SetAwake(true);
        physics_detail::WakeTouching(record_->body);
        record_->seenChange = t.changeCount();
    }
}

// Adds the part due to spin, measured from the centre of mass: at 2 rad/s counter-clockwise, a
// point 1 m to the right of the centre gains (0, 2) m/s. Without a body the starting velocity is
// returned and spin is left out.
Vec2 Rigidbody2D::GetPointVelocity(Vec2 worldPoint) const {
    if (record_ && record_->body)
        return FromB2(record_->body->GetLinearVelocityFromWorldPoint(ToB2(worldPoint)));
    return startVelocity_;
}

Vec2 Rigidbody2D::worldCenterOfMass() const {
    if (record_ && record_->body)
        return FromB2(record_->body->GetWorldCenter());
    return position();
}

// An impulse changes the velocity at once, so 6 N·s on a 2 kg body adds 3 m/s; a force acts over
// the next step. Box2D ignores both on bodies that are not dynamic. `true` wakes a sleeping body,
// which would otherwise ignore the push.
void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    if (!record_ || !record_->body)
        return;
    if (mode == ForceMode2D::Impulse)
        record_->body->ApplyLinearImpulseToCenter(ToB2(force), true);
    else
        record_->body->ApplyForceToCenter(ToB2(force), true);
}

void Rigidbody2D::AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode) {
    if (!record_ || !record_->body)
        return;
    if (mode == ForceMode2D::Impulse)
        record_->body->ApplyLinearImpulse(ToB2(force), ToB2(worldPoint), true);
    else
        record_->body->ApplyForce(ToB2(force), ToB2(worldPoint), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!record_ || !record_->body)
        return;
    if (mode == ForceMode2D::Impulse)
        record_->body->ApplyAngularImpulse(torque, true);
    else
        record_->body->ApplyTorque(torque, true);
}

bool Rigidbody2D::IsAwake() const {
    return record_ && record_->body && record_->body->IsAwake();
}
void Rigidbody2D::WakeUp() {
    if (record_ && record_->body)
        record_->body->SetAwake(true);
}
// Box2D also zeroes the velocities and pending forces here, so a later WakeUp does not resume the
// old motion.
void Rigidbody2D::Sleep() {
    if (record_ && record_->body)
        record_->body->SetAwake(false);
}

}  // namespace engine
