#include "engine/physics/surface_effector2d.h"

#include "engine/core/field_reader.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics_world.h"

namespace engine {

void SurfaceEffector2D::Deserialize(FieldReader& f) {
    f.Read("speed", speed_);
}

void SurfaceEffector2D::OnEnable() {
    world_ = &Runtime::Current().Get<PhysicsWorld>();
    world_->AddSurfaceEffector(*this);
}

void SurfaceEffector2D::OnDisable() {
    if (world_)
        world_->RemoveSurfaceEffector(*this);
}

}  // namespace engine
