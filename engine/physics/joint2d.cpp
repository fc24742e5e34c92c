#include "engine/physics/joint2d.h"

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/physics/detail/records.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"

namespace engine {

Joint2D::~Joint2D() {
    if (record_ && world_)
        world_->RemoveJoint(record_);
}

void Joint2D::SetConnectedBody(Rigidbody2D* body) {
    connectedBody_ = MakeRef(body);
    connectedBodyWasSet_ = body != nullptr;
    MarkDirty();
}

Rigidbody2D* Joint2D::attachedRigidbody() const {
    PhysicsWorld* w = world_ ? world_ : Runtime::Current().Find<PhysicsWorld>();
    return w ? w->BodyOn(gameObject()) : nullptr;
}

void Joint2D::SetAnchor(Vec2 anchor) {
    settings_.anchor = anchor;
    MarkDirty();
}

Vec2 Joint2D::connectedAnchor() const {
    if (settings_.autoConfigureConnectedAnchor)
        FlushIfPending();
    return settings_.connectedAnchor;
}

void Joint2D::SetConnectedAnchor(Vec2 anchor) {
    settings_.connectedAnchor = anchor;
    MarkDirty();
}

void Joint2D::SetAutoConfigureConnectedAnchor(bool on) {
    settings_.autoConfigureConnectedAnchor = on;
    MarkDirty();
}

void Joint2D::SetEnableCollision(bool on) {
    settings_.enableCollision = on;
    MarkDirty();
}

bool Joint2D::isHolding() const {
    FlushIfPending();
    return record_ && record_->joint;
}

void Joint2D::MarkDirty() {
    if (world_ && record_)
        world_->JointChanged(record_);
}

void Joint2D::FlushIfPending() const {
    if (world_ && record_ && record_->dirty)
        world_->Flush();
}

void Joint2D::Deserialize(FieldReader& f) {
    if (f.ReadRef("connectedBody", connectedBody_))
        connectedBodyWasSet_ = true;
    f.Read("anchor", settings_.anchor);
    f.Read("connectedAnchor", settings_.connectedAnchor);
    f.Read("autoConfigureConnectedAnchor", settings_.autoConfigureConnectedAnchor);
    f.Read("enableCollision", settings_.enableCollision);
}

void Joint2D::OnEnable() {
    world_ = &Runtime::Current().Get<PhysicsWorld>();
    record_ = world_->AddJoint(*this);
    // Re-enabled after its connected body went away: it stays broken.
    if (connectedBodyWasSet_ && !connectedBody_)
        record_->broken = true;
}

void Joint2D::OnDisable() {
    if (!world_ || !record_)
        return;
    physics_detail::JointRecord* rec = record_;
    record_ = nullptr;
    world_->RemoveJoint(rec);
}

}  // namespace engine
