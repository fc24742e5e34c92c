#pragma once

// Private to engine/physics: the one rule for bad values in a component's settings, shared by
// its setters (which throw PhysicsSettingsError) and its Deserialize (a TemplateError). A check
// keeps the first bad field it meets.

#include <string>
#include <string_view>

#include "engine/core/vec2.h"

namespace engine {
class Component;
class FieldReader;
}  // namespace engine

namespace engine::physics_detail {

class SettingsCheck {
public:
    /// Any finite number.
    void Finite(const char* field, float value);
    void Finite(const char* field, Vec2 value);
    /// Finite and 0 or more.
    void NotNegative(const char* field, float value);
    void NotNegative(const char* field, Vec2 value);
    /// Finite and above 0.
    void Positive(const char* field, float value);
    /// One of the `count` values of an enumeration.
    void InRange(const char* field, int value, int count);

    bool ok() const { return field_ == nullptr; }
    const char* field() const { return field_; }
    const std::string& what() const { return what_; }

private:
    void Fail(const char* field, std::string what);

    const char* field_ = nullptr;
    std::string what_;
};

/// `settings` with one field changed, for setters that hand the whole struct on.
template <class Settings, class T, class V>
Settings With(Settings settings, T Settings::*field, V value) {
    settings.*field = value;
    return settings;
}

/// Throws PhysicsSettingsError naming the component, its object and the field unless `check`
/// passed.
void Enforce(const SettingsCheck& check, const Component& component);
/// The same while a template entry is read: a TemplateError naming the file and the field.
void Enforce(const SettingsCheck& check, const Component& component, const FieldReader& fields);

}  // namespace engine::physics_detail
