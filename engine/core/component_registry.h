#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"

namespace engine {

/// Maps the "type" names that content uses to component classes.
class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    template <class T>
    void Register(std::string name) {
        factories_[std::move(name)] = [] { return std::make_unique<T>(); };
    }
    void Register(std::string name, Factory factory) {
        factories_[std::move(name)] = std::move(factory);
    }

    /// A new component of that type, or nullptr when the name is unknown.
    std::unique_ptr<Component> Create(std::string_view name) const;
    bool Has(std::string_view name) const { return factories_.find(name) != factories_.end(); }
    std::vector<std::string> Names() const;

private:
    std::map<std::string, Factory, std::less<>> factories_;
};

}  // namespace engine

/// Declares a component's content type name inside its class.
#define ENGINE_COMPONENT(Name)                   \
    std::string_view TypeName() const override { \
        return #Name;                            \
    }
