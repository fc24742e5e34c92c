#pragma once

#include <stdexcept>
#include <string>

namespace engine {

/// A physics component refused a value. The message names the component, its object, the
/// field and the rule; the component keeps the settings it had. A template that gives the same
/// value fails with a TemplateError about the same field.
class PhysicsSettingsError : public std::invalid_argument {
public:
    PhysicsSettingsError(const std::string& what, std::string field)
        : std::invalid_argument(what), field_(std::move(field)) {}

    /// The refused field as templates spell it ("mass", "size").
    const std::string& field() const { return field_; }

private:
    std::string field_;
};

}  // namespace engine
