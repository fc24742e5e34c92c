#include "engine/physics/constant_force2d.h"

#include "engine/core/field_reader.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics_world.h"

namespace engine {

void ConstantForce2D::Deserialize(FieldReader& f) {
    f.Read("force", force_);
    f.Read("relativeForce", relativeForce_);
    f.Read("torque", torque_);
}

void ConstantForce2D::OnEnable() {
    world_ = &Runtime::Current().Get<PhysicsWorld>();
    world_->AddConstantForce(*this);
}

void ConstantForce2D::OnDisable() {
    if (world_)
        world_->RemoveConstantForce(*this);
}

}  // namespace engine
