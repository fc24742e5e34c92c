/*
 * Manages the record that ties a joint component to the physics world. OnEnable obtains the
 * record, the setters check and store values and then mark it dirty, and OnDisable or the
 * destructor takes it away. The Box2D joint is made later, when the world applies pending changes,
 * so getters that depend on it flush first.
 */
#include "engine/physics/joint2d.h"

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/physics/detail/link.h"
#include "engine/physics/detail/records.h"
#include "engine/physics/detail/settings_check.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"

namespace engine {

using physics_detail::Link;
using physics_detail::With;

namespace {

physics_detail::SettingsCheck CheckJoint(const JointSettings& s) {
    physics_detail::SettingsCheck c;
    c.Finite("anchor", s.anchor);
    c.Finite("connectedAnchor", s.connectedAnchor);
    return c;
}

}  // namespace

Joint2D::~Joint2D() {
    // OnDisable clears record_, so this acts only on a joint that is destroyed while still
    // registered.
    if (record_ && world_)
        Link::RemoveJoint(*world_, record_);
}

void Joint2D::SetConnectedBody(Rigidbody2D* body) {
    connectedBody_ = MakeRef(body);
    // Remembers that a body was given, so a reference that later turns null can be told from a
    // joint meant to be tied to a world point.
    connectedBodyWasSet_ = body != nullptr;
    MarkDirty();
}

Rigidbody2D* Joint2D::attachedRigidbody() const {
    // Before the first OnEnable world_ is null, so the runtime is asked instead.
    PhysicsWorld* w = world_ ? world_ : Runtime::Current().Find<PhysicsWorld>();
    return w ? Link::BodyOn(*w, gameObject()) : nullptr;
}

void Joint2D::SetSettings(const JointSettings& settings) {
    physics_detail::Enforce(CheckJoint(settings), *this);
    settings_ = settings;
    MarkDirty();
}

void Joint2D::SetAnchor(Vec2 anchor) {
    SetSettings(With(settings_, &JointSettings::anchor, anchor));
}

Vec2 Joint2D::connectedAnchor() const {
    if (settings_.autoConfigureConnectedAnchor)
        FlushIfPending();
    return settings_.connectedAnchor;
}

void Joint2D::SetConnectedAnchor(Vec2 anchor) {
    SetSettings(With(settings_, &JointSettings::connectedAnchor, anchor));
}

void Joint2D::SetAutoConfigureConnectedAnchor(bool on) {
    SetSettings(With(settings_, &JointSettings::autoConfigureConnectedAnchor, on));
}

void Joint2D::SetEnableCollision(bool on) {
    SetSettings(With(settings_, &JointSettings::enableCollision, on));
}

bool Joint2D::isHolding() const {
    FlushIfPending();
    return record_ && record_->joint;
}

void Joint2D::MarkDirty() {
    if (world_ && record_)
        Link::JointChanged(*world_, record_);
}

void Joint2D::FlushIfPending() const {
    // A clean record skips the flush, so repeated reads do not sync the whole world each time.
    if (world_ && record_ && record_->dirty)
        world_->Flush();
}

void Joint2D::Deserialize(FieldReader& f) {
    if (f.ReadRef("connectedBody", connectedBody_))
        connectedBodyWasSet_ = true;
    JointSettings s = settings_;
    f.Read("anchor", s.anchor);
    f.Read("connectedAnchor", s.connectedAnchor);
    f.Read("autoConfigureConnectedAnchor", s.autoConfigureConnectedAnchor);
    f.Read("enableCollision", s.enableCollision);
    physics_detail::Enforce(CheckJoint(s), *this, f);
    settings_ = s;
}

void Joint2D::OnEnable() {
    world_ = &Runtime::Current().Get<PhysicsWorld>();
    record_ = Link::AddJoint(*world_, *this);
    // Re-enabled after its connected body went away: it stays broken.
    if (connectedBodyWasSet_ && !connectedBody_)
        record_->broken = true;
}

void Joint2D::OnDisable() {
    if (!world_ || !record_)
        return;
    physics_detail::JointRecord* rec = record_;
    // RemoveJoint frees the record, so the member is cleared first and the destructor will not
    // remove it a second time.
    record_ = nullptr;
    Link::RemoveJoint(*world_, rec);
}

}  // namespace engine
