#pragma once

#include "engine/physics/joint2d.h"

namespace engine {

/// How far apart a distance joint keeps its anchors. A negative distance is refused.
struct DistanceSettings {
    bool autoConfigureDistance = true;  ///< the anchors' distance when the joint is made
    float distance = 1;                 ///< metres
    bool maxDistanceOnly = false;       ///< a rope: only stops them from going further apart
};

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

    const DistanceSettings& distanceSettings() const { return distance_; }
    /// Checks every field, then takes them all; a refused value changes nothing.
    void SetDistanceSettings(const DistanceSettings& settings);
    bool autoConfigureDistance() const { return distance_.autoConfigureDistance; }
    void SetAutoConfigureDistance(bool on);
    /// With autoConfigureDistance, the value worked out when the joint was made.
    float distance() const;
    void SetDistance(float metres);
    bool maxDistanceOnly() const { return distance_.maxDistanceOnly; }
    void SetMaxDistanceOnly(bool on);

    void Deserialize(FieldReader& fields) override;

private:
    friend struct physics_detail::Link;

    DistanceSettings distance_;
};

}  // namespace engine
