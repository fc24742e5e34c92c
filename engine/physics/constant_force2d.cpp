/*
 * Keeps a checked set of forces and registers the component with the physics world while it is
 * enabled. The setters and Deserialize each check a complete candidate before it replaces
 * settings_, so one bad value leaves the others as they were.
 */
#include "engine/physics/constant_force2d.h"

#include "engine/core/field_reader.h"
#include "engine/core/runtime.h"
#include "engine/physics/detail/link.h"
#include "engine/physics/detail/settings_check.h"
#include "engine/physics/physics_world.h"

namespace engine {

using physics_detail::Link;
using physics_detail::With;

namespace {

physics_detail::SettingsCheck CheckForce(const ConstantForceSettings& s) {
    physics_detail::SettingsCheck c;
    c.Finite("force", s.force);
    c.Finite("relativeForce", s.relativeForce);
    c.Finite("torque", s.torque);
    return c;
}

}  // namespace

void ConstantForce2D::SetSettings(const ConstantForceSettings& settings) {
    physics_detail::Enforce(CheckForce(settings), *this);
    // A new value is only stored; unlike a collider's shape change, it sends no notice to the
    // world.
    settings_ = settings;
}

void ConstantForce2D::SetForce(Vec2 newtons) {
    SetSettings(With(settings_, &ConstantForceSettings::force, newtons));
}

void ConstantForce2D::SetRelativeForce(Vec2 newtons) {
    SetSettings(With(settings_, &ConstantForceSettings::relativeForce, newtons));
}

void ConstantForce2D::SetTorque(float newtonMetres) {
    SetSettings(With(settings_, &ConstantForceSettings::torque, newtonMetres));
}

void ConstantForce2D::Deserialize(FieldReader& f) {
    ConstantForceSettings s = settings_;
    f.Read("force", s.force);
    f.Read("relativeForce", s.relativeForce);
    f.Read("torque", s.torque);
    physics_detail::Enforce(CheckForce(s), *this, f);
    settings_ = s;
}

void ConstantForce2D::OnEnable() {
    // Kept so that OnDisable unregisters from the same world; before the first enable it is null
    // and OnDisable does nothing.
    world_ = &Runtime::Current().Get<PhysicsWorld>();
    Link::AddConstantForce(*world_, *this);
}

void ConstantForce2D::OnDisable() {
    if (world_)
        Link::RemoveConstantForce(*world_, *this);
}

}  // namespace engine
