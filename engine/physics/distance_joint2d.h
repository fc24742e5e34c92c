#pragma once

#include "engine/physics/joint2d.h"

namespace engine {

/// Keeps the two anchors `distance` apart: a rod, or with maxDistanceOnly a rope that only
/// stops them from going further apart.
/// Unlike the hinge, autoConfigureConnectedAnchor starts off: the connected anchor is the
/// connected body's origin unless set.
/// Fields: the joint fields plus "autoConfigureDistance" (bool, default true: the distance
/// is the anchors' distance when the joint is made), "distance" (m, default 1),
/// "maxDistanceOnly" (bool, default false).
class DistanceJoint2D : public Joint2D {
public:
    ENGINE_COMPONENT(DistanceJoint2D)
    DistanceJoint2D() { SetAutoConfigureConnectedAnchor(false); }

    bool autoConfigureDistance() const { return autoConfigureDistance_; }
    void SetAutoConfigureDistance(bool on);
    /// With autoConfigureDistance, the value worked out when the joint was made.
    float distance() const;
    void SetDistance(float metres);
    bool maxDistanceOnly() const { return maxDistanceOnly_; }
    void SetMaxDistanceOnly(bool on);

    void Deserialize(FieldReader& fields) override;

    // Used by the physics layer.
    void StoreDistance(float metres) { distance_ = metres; }

private:
    bool autoConfigureDistance_ = true;
    float distance_ = 1;
    bool maxDistanceOnly_ = false;
};

}  // namespace engine
