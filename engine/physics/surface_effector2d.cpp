/*
 * Keeps a checked surface speed and registers the component with the physics world while it is
 * enabled.
 */
#include "engine/physics/surface_effector2d.h"

#include "engine/core/field_reader.h"
#include "engine/core/runtime.h"
#include "engine/physics/detail/link.h"
#include "engine/physics/detail/settings_check.h"
#include "engine/physics/physics_world.h"

namespace engine {

using physics_detail::Link;

namespace {

physics_detail::SettingsCheck CheckEffector(float speed) {
    physics_detail::SettingsCheck c;
    c.Finite("speed", speed);
    return c;
}

}  // namespace

void SurfaceEffector2D::SetSpeed(float metresPerSecond) {
    physics_detail::Enforce(CheckEffector(metresPerSecond), *this);
    speed_ = metresPerSecond;
}

void SurfaceEffector2D::Deserialize(FieldReader& f) {
    // Starts from the current speed and is stored only after the check, so a refused value changes
    // nothing.
    float speed = speed_;
    f.Read("speed", speed);
    physics_detail::Enforce(CheckEffector(speed), *this, f);
    speed_ = speed;
}

void SurfaceEffector2D::OnEnable() {
    world_ = &Runtime::Current().Get<PhysicsWorld>();
    Link::AddSurfaceEffector(*world_, *this);
}

void SurfaceEffector2D::OnDisable() {
    // `world_` is null until the first OnEnable, and then there is nothing to remove.
    if (world_)
        Link::RemoveSurfaceEffector(*world_, *this);
}

}  // namespace engine
