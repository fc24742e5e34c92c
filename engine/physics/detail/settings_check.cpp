/*
 * Collects the verdict on a component's settings and turns it into an error. The tests run on one
 * SettingsCheck, where a bad value is only recorded; nothing is raised until the check is handed
 * to Enforce, which throws or reports through the template's reader.
 */
#include "engine/physics/detail/settings_check.h"

#include <cmath>
#include <sstream>

#include "engine/core/component.h"
#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/physics/settings_error.h"

namespace engine::physics_detail {

namespace {

std::string Shown(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

std::string Shown(Vec2 v) {
    return "[" + Shown(v.x) + ", " + Shown(v.y) + "]";
}

}  // namespace

void SettingsCheck::Fail(const char* field, std::string what) {
    // Later failures are dropped, so the order of the calls decides which message survives.
    if (!ok())
        return;
    // Only the pointer is kept, so the name must outlive the check, as a string literal does.
    field_ = field;
    what_ = std::move(what);
}

void SettingsCheck::Finite(const char* field, float value) {
    if (!std::isfinite(value))
        Fail(field, std::string(field) + " must be a finite number, got " + Shown(value));
}

void SettingsCheck::Finite(const char* field, Vec2 value) {
    if (!std::isfinite(value.x) || !std::isfinite(value.y))
        Fail(field, std::string(field) + " must be finite, got " + Shown(value));
}

void SettingsCheck::NotNegative(const char* field, float value) {
    // Goes first so that minus infinity is reported as not finite; NaN passes the sign test below
    // and is caught only here.
    Finite(field, value);
    if (value < 0)
        Fail(field, std::string(field) + " cannot be negative, got " + Shown(value));
}

void SettingsCheck::NotNegative(const char* field, Vec2 value) {
    Finite(field, value);
    if (value.x < 0 || value.y < 0)
        Fail(field, std::string(field) + " cannot be negative, got " + Shown(value));
}

void SettingsCheck::Positive(const char* field, float value) {
    Finite(field, value);
    // NaN gets in here too, but the message from Finite already stands.
    if (!(value > 0))
        Fail(field, std::string(field) + " must be above 0, got " + Shown(value));
}

void SettingsCheck::InRange(const char* field, int value, int count) {
    // With a count of 3, 0 to 2 pass and 3 fails.
    if (value < 0 || value >= count)
        Fail(field, std::string(field) + " must be 0 to " + std::to_string(count - 1) + ", got " +
                        std::to_string(value));
}

void Enforce(const SettingsCheck& check, const Component& component) {
    if (check.ok())
        return;
    throw PhysicsSettingsError(std::string(component.TypeName()) + " on " +
                                   component.gameObject().HierarchyPath() + ": " + check.what(),
                               check.field());
}

void Enforce(const SettingsCheck& check, const Component& component, const FieldReader& fields) {
    if (!check.ok())
        fields.Fail(check.field(), std::string(component.TypeName()) + ": " + check.what());
}

}  // namespace engine::physics_detail
