#pragma once

#include <concepts>
#include <string>
#include <utility>

#include "engine/ui/binding/bound_value.h"
#include "engine/ui/binding/context.h"
#include "engine/ui/binding/signal.h"

namespace engine {

/// The type-free face of a property, for bindings.
class PropertyBase : public ContextMember {
public:
    PropertyBase(Context* owner, std::string name)
        : ContextMember(owner, std::move(name), Kind::Property) {}
    /// The current value as the binding layer sees it.
    virtual BoundValue Value() const = 0;
    /// Raised after every change, after the typed `changed` signal.
    Signal<> anyChanged;
};

/// An observable value. Setting a different value raises `changed` with the new value, then
/// `anyChanged`; setting an equal value raises nothing.
template <class T>
class Property : public PropertyBase {
public:
    Property(Context* owner, std::string name, T initial = T{})
        : PropertyBase(owner, std::move(name)), value_(std::move(initial)) {}

    const T& Get() const { return value_; }
    operator const T&() const { return value_; }  // NOLINT: reads like the value it holds

    void Set(T v) {
        if constexpr (std::equality_comparable<T>) {
            if (value_ == v)
                return;
        }
        value_ = std::move(v);
        changed.Emit(value_);
        anyChanged.Emit();
    }
    Property& operator=(T v) {
        Set(std::move(v));
        return *this;
    }

    BoundValue Value() const override { return ToBound(value_); }

    Signal<const T&> changed;

private:
    T value_;
};

}  // namespace engine
