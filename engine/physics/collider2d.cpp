#include "engine/physics/collider2d.h"

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"

namespace engine {

Collider2D::~Collider2D() {
    if (record_ && world_)
        world_->ColliderGone(record_);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    PhysicsWorld* w = world_ ? world_ : Runtime::Current().Find<PhysicsWorld>();
    return w ? w->NearestBody(gameObject()) : nullptr;
}

GameObject& Collider2D::bodyObject() const {
    Rigidbody2D* rb = attachedRigidbody();
    return rb ? rb->gameObject() : gameObject();
}

void Collider2D::Deserialize(FieldReader& f) {
    f.Read("offset", settings_.offset);
    f.Read("isTrigger", settings_.isTrigger);
    f.Read("friction", settings_.friction);
    if (settings_.friction < 0)
        f.Fail("friction", "friction cannot be negative");
    f.Read("bounciness", settings_.bounciness);
    if (settings_.bounciness < 0)
        f.Fail("bounciness", "bounciness cannot be negative");
}

void Collider2D::OnEnable() {
    world_ = &Runtime::Current().Get<PhysicsWorld>();
    record_ = world_->AddCollider(*this, record_);
}

void Collider2D::OnDisable() {
    if (world_)
        world_->RemoveCollider(record_);
}

void Collider2D::OnTransformParentChanged() {
    if (world_)
        world_->HierarchyChanged();
}

void Collider2D::MarkShapeDirty() {
    if (world_)
        world_->ColliderChanged(record_);
}

void Collider2D::SetIsTrigger(bool trigger) {
    settings_.isTrigger = trigger;
    MarkShapeDirty();
}
void Collider2D::SetOffset(Vec2 offset) {
    settings_.offset = offset;
    MarkShapeDirty();
}
void Collider2D::SetFriction(float friction) {
    settings_.friction = friction < 0 ? 0 : friction;
    MarkShapeDirty();
}
void Collider2D::SetBounciness(float bounciness) {
    settings_.bounciness = bounciness < 0 ? 0 : bounciness;
    MarkShapeDirty();
}

}  // namespace engine
