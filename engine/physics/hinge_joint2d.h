#pragma once

#include "engine/physics/joint2d.h"

namespace engine {

/// Optional limits and motor of a hinge; angles relative to the pose when the joint was made.
/// A negative motor torque, or a value that is not a finite number, is refused.
struct HingeSettings {
    bool useLimits = false;
    float lowerAngle = 0;  ///< degrees
    float upperAngle = 0;  ///< degrees
    bool useMotor = false;
    float motorSpeed = 0;      ///< degrees per second
    float maxMotorTorque = 0;  ///< N·m
};

/// A pin: the two anchors stay at one point, the bodies turn freely about it.
/// Fields: the joint fields plus "useLimits", "lowerAngle", "upperAngle" (deg), "useMotor",
/// "motorSpeed" (deg/s), "maxMotorTorque" (N·m).
class HingeJoint2D : public Joint2D {
public:
    ENGINE_COMPONENT(HingeJoint2D)

    const HingeSettings& hinge() const { return hinge_; }
    /// Checks every field, then takes them all; a refused value changes nothing.
    void SetHinge(const HingeSettings& hinge);
    void SetLimits(bool use, float lowerDegrees, float upperDegrees);
    void SetMotor(bool use, float degreesPerSecond, float maxTorque);
    /// Current angle of the connected body relative to this one, from the starting pose.
    float jointAngle() const;

    void Deserialize(FieldReader& fields) override;

private:
    HingeSettings hinge_;
};

}  // namespace engine
