/*
 * Stores the rod or rope settings of a joint and refuses bad ones before they are kept. The
 * single-value setters copy the current settings, change one field and go through
 * SetDistanceSettings, so the check and the dirty mark sit in one place.
 */
#include "engine/physics/distance_joint2d.h"

#include "engine/core/field_reader.h"
#include "engine/physics/detail/settings_check.h"

namespace engine {

using physics_detail::With;

namespace {

physics_detail::SettingsCheck CheckDistance(const DistanceSettings& s) {
    physics_detail::SettingsCheck c;
    c.NotNegative("distance", s.distance);
    return c;
}

}  // namespace

void DistanceJoint2D::SetDistanceSettings(const DistanceSettings& settings) {
    physics_detail::Enforce(CheckDistance(settings), *this);
    distance_ = settings;
    MarkDirty();
}

void DistanceJoint2D::SetAutoConfigureDistance(bool on) {
    SetDistanceSettings(With(distance_, &DistanceSettings::autoConfigureDistance, on));
}

float DistanceJoint2D::distance() const {
    // With auto-configure on, the distance is only known once the joint is made, so a pending
    // change is flushed before the field is read; a fixed distance needs no flush.
    if (distance_.autoConfigureDistance)
        FlushIfPending();
    return distance_.distance;
}

void DistanceJoint2D::SetDistance(float metres) {
    SetDistanceSettings(With(distance_, &DistanceSettings::distance, metres));
}

void DistanceJoint2D::SetMaxDistanceOnly(bool on) {
    SetDistanceSettings(With(distance_, &DistanceSettings::maxDistanceOnly, on));
}

void DistanceJoint2D::Deserialize(FieldReader& f) {
    Joint2D::Deserialize(f);
    DistanceSettings s = distance_;
    f.Read("autoConfigureDistance", s.autoConfigureDistance);
    f.Read("distance", s.distance);
    f.Read("maxDistanceOnly", s.maxDistanceOnly);
    physics_detail::Enforce(CheckDistance(s), *this, f);
    distance_ = s;
}

}  // namespace engine
