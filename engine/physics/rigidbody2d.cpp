#include "engine/physics/rigidbody2d.h"

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/physics/detail/records.h"
#include "engine/physics/physics_world.h"

namespace engine {

using physics_detail::FromB2;
using physics_detail::kDegPerRad;
using physics_detail::kRadPerDeg;
using physics_detail::ToB2;

namespace {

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

}  // namespace

Rigidbody2D::~Rigidbody2D() {
    if (record_ && world_)
        world_->RemoveBody(record_);
}

void Rigidbody2D::Deserialize(FieldReader& f) {
    f.ReadEnum("bodyType", settings_.bodyType, {"Dynamic", "Kinematic", "Static"});
    f.Read("mass", settings_.mass);
    if (settings_.mass <= 0)
        f.Fail("mass", "a body's mass must be above 0 kg");
    f.Read("linearDrag", settings_.linearDrag);
    f.Read("angularDrag", settings_.angularDrag);
    f.Read("gravityScale", settings_.gravityScale);
    f.Read("simulated", settings_.simulated);
    f.Read("freezeRotation", settings_.freezeRotation);
    f.ReadEnum("collisionDetection", settings_.collisionDetection, {"Discrete", "Continuous"});
    f.Read("velocity", startVelocity_);
    f.Read("angularVelocity", startAngularVelocity_);
}

void Rigidbody2D::OnEnable() {
    world_ = &Runtime::Current().Get<PhysicsWorld>();
    record_ = world_->AddBody(*this, startVelocity_, startAngularVelocity_);
}

void Rigidbody2D::OnDisable() {
    if (!record_)
        return;
    if (record_->body) {
        // A body switched back on carries on as it was.
        startVelocity_ = FromB2(record_->body->GetLinearVelocity());
        startAngularVelocity_ = record_->body->GetAngularVelocity() * kDegPerRad;
    }
    physics_detail::BodyRecord* rec = record_;
    record_ = nullptr;
    world_->RemoveBody(rec);
}

void Rigidbody2D::OnTransformParentChanged() {
    if (world_)
        world_->HierarchyChanged();
}

void Rigidbody2D::Apply() {
    if (!record_ || !record_->body)
        return;
    b2Body* b = record_->body;
    if (b->GetType() != ToB2(settings_.bodyType)) {
        physics_detail::WakeTouching(b);
        b->SetType(ToB2(settings_.bodyType));
    }
    b->SetLinearDamping(settings_.linearDrag);
    b->SetAngularDamping(settings_.angularDrag);
    b->SetGravityScale(settings_.gravityScale);
    if (b->IsFixedRotation() != settings_.freezeRotation)
        b->SetFixedRotation(settings_.freezeRotation);
    b->SetBullet(settings_.collisionDetection == CollisionDetectionMode2D::Continuous);
    if (b->IsEnabled() != settings_.simulated) {
        physics_detail::WakeTouching(b);
        b->SetEnabled(settings_.simulated);
    }
    world_->BodyChanged(record_);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    settings_.bodyType = type;
    Apply();
}
void Rigidbody2D::SetMass(float kilograms) {
    settings_.mass = kilograms > 0 ? kilograms : 1e-4f;
    Apply();
}
void Rigidbody2D::SetLinearDrag(float drag) {
    settings_.linearDrag = drag;
    Apply();
}
void Rigidbody2D::SetAngularDrag(float drag) {
    settings_.angularDrag = drag;
    Apply();
}
void Rigidbody2D::SetGravityScale(float scale) {
    settings_.gravityScale = scale;
    Apply();
}
void Rigidbody2D::SetSimulated(bool simulated) {
    settings_.simulated = simulated;
    Apply();
}
void Rigidbody2D::SetFreezeRotation(bool freeze) {
    settings_.freezeRotation = freeze;
    Apply();
}
void Rigidbody2D::SetCollisionDetection(CollisionDetectionMode2D mode) {
    settings_.collisionDetection = mode;
    Apply();
}

Vec2 Rigidbody2D::velocity() const {
    return record_ && record_->body ? FromB2(record_->body->GetLinearVelocity()) : startVelocity_;
}

void Rigidbody2D::SetVelocity(Vec2 v) {
    if (record_ && record_->body) {
        record_->body->SetLinearVelocity(ToB2(v));
        if (v.x != 0 || v.y != 0)
            record_->body->SetAwake(true);
    } else {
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
    t.SetPosition({world.x, world.y, t.position().z});
    if (record_ && record_->body) {
        record_->body->SetTransform(ToB2(world), record_->body->GetAngle());
        record_->body->SetAwake(true);
        physics_detail::WakeTouching(record_->body);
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
        record_->body->SetTransform(record_->body->GetPosition(), degrees * kRadPerDeg);
        record_->body->SetAwake(true);
        physics_detail::WakeTouching(record_->body);
        record_->seenChange = t.changeCount();
    }
}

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
void Rigidbody2D::Sleep() {
    if (record_ && record_->body)
        record_->body->SetAwake(false);
}

}  // namespace engine
