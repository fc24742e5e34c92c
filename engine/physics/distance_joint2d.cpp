#include "engine/physics/distance_joint2d.h"

#include "engine/core/field_reader.h"

namespace engine {

void DistanceJoint2D::SetAutoConfigureDistance(bool on) {
    autoConfigureDistance_ = on;
    MarkDirty();
}

float DistanceJoint2D::distance() const {
    if (autoConfigureDistance_)
        FlushIfPending();
    return distance_;
}

void DistanceJoint2D::SetDistance(float metres) {
    distance_ = metres < 0 ? 0 : metres;
    MarkDirty();
}

void DistanceJoint2D::SetMaxDistanceOnly(bool on) {
    maxDistanceOnly_ = on;
    MarkDirty();
}

void DistanceJoint2D::Deserialize(FieldReader& f) {
    Joint2D::Deserialize(f);
    f.Read("autoConfigureDistance", autoConfigureDistance_);
    if (f.Read("distance", distance_) && distance_ < 0)
        f.Fail("distance", "a distance cannot be negative");
    f.Read("maxDistanceOnly", maxDistanceOnly_);
}

}  // namespace engine
