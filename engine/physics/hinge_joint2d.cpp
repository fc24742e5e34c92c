#include "engine/physics/hinge_joint2d.h"

#include "engine/core/field_reader.h"
#include "engine/physics/detail/records.h"

namespace engine {

void HingeJoint2D::SetLimits(bool use, float lowerDegrees, float upperDegrees) {
    hinge_.useLimits = use;
    hinge_.lowerAngle = lowerDegrees;
    hinge_.upperAngle = upperDegrees;
    MarkDirty();
}

void HingeJoint2D::SetMotor(bool use, float degreesPerSecond, float maxTorque) {
    hinge_.useMotor = use;
    hinge_.motorSpeed = degreesPerSecond;
    hinge_.maxMotorTorque = maxTorque;
    MarkDirty();
}

float HingeJoint2D::jointAngle() const {
    FlushIfPending();
    physics_detail::JointRecord* rec = record();
    if (!rec || !rec->joint)
        return 0;
    return static_cast<b2RevoluteJoint*>(rec->joint)->GetJointAngle() * physics_detail::kDegPerRad;
}

void HingeJoint2D::Deserialize(FieldReader& f) {
    Joint2D::Deserialize(f);
    f.Read("useLimits", hinge_.useLimits);
    f.Read("lowerAngle", hinge_.lowerAngle);
    f.Read("upperAngle", hinge_.upperAngle);
    f.Read("useMotor", hinge_.useMotor);
    f.Read("motorSpeed", hinge_.motorSpeed);
    if (f.Read("maxMotorTorque", hinge_.maxMotorTorque) && hinge_.maxMotorTorque < 0)
        f.Fail("maxMotorTorque", "the motor torque cannot be negative");
}

}  // namespace engine
