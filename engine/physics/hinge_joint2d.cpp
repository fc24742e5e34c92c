/*
 * Holds the limits and motor of a pin joint and reads its current angle back from Box2D. SetLimits
 * and SetMotor edit a copy of the settings and pass it to SetHinge, which checks, stores and marks
 * the change.
 */
#include "engine/physics/hinge_joint2d.h"

#include "engine/core/field_reader.h"
#include "engine/physics/detail/records.h"
#include "engine/physics/detail/settings_check.h"

namespace engine {

namespace {

physics_detail::SettingsCheck CheckHinge(const HingeSettings& s) {
    physics_detail::SettingsCheck c;
    // Angles and speed carry a sign, so they only have to be finite; the torque is a magnitude and
    // may not be negative.
    c.Finite("lowerAngle", s.lowerAngle);
    c.Finite("upperAngle", s.upperAngle);
    c.Finite("motorSpeed", s.motorSpeed);
    c.NotNegative("maxMotorTorque", s.maxMotorTorque);
    return c;
}

}  // namespace

void HingeJoint2D::SetHinge(const HingeSettings& hinge) {
    physics_detail::Enforce(CheckHinge(hinge), *this);
    hinge_ = hinge;
    MarkDirty();
}

void HingeJoint2D::SetLimits(bool use, float lowerDegrees, float upperDegrees) {
    HingeSettings h = hinge_;
    h.useLimits = use;
    h.lowerAngle = lowerDegrees;
    h.upperAngle = upperDegrees;
    SetHinge(h);
}

void HingeJoint2D::SetMotor(bool use, float degreesPerSecond, float maxTorque) {
    HingeSettings h = hinge_;
    h.useMotor = use;
    h.motorSpeed = degreesPerSecond;
    h.maxMotorTorque = maxTorque;
    SetHinge(h);
}

float HingeJoint2D::jointAngle() const {
    FlushIfPending();
    physics_detail::JointRecord* rec = record();
    // A disabled joint has no record and an unbuilt one has no Box2D joint; both read as 0.
    if (!rec || !rec->joint)
        return 0;
    // Box2D answers in radians: about 1.5708 becomes 90 degrees.
    return static_cast<b2RevoluteJoint*>(rec->joint)->GetJointAngle() * physics_detail::kDegPerRad;
}

void HingeJoint2D::Deserialize(FieldReader& f) {
    Joint2D::Deserialize(f);
    HingeSettings h = hinge_;
    f.Read("useLimits", h.useLimits);
    f.Read("lowerAngle", h.lowerAngle);
    f.Read("upperAngle", h.upperAngle);
    f.Read("useMotor", h.useMotor);
    f.Read("motorSpeed", h.motorSpeed);
    f.Read("maxMotorTorque", h.maxMotorTorque);
    physics_detail::Enforce(CheckHinge(h), *this, f);
    hinge_ = h;
}

}  // namespace engine
