#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/component.h"

namespace engine {

class GameObject;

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

    /// Reads an extra key of object entries (the interface layer's "rect"); the reader holds
    /// the key's object value, and keys it leaves unread are errors.
    using EntryKeyReader = std::function<void(GameObject& object, FieldReader& fields)>;
    void RegisterEntryKey(std::string key, EntryKeyReader reader) {
        entryKeys_[std::move(key)] = std::move(reader);
    }
    /// The reader of `key`, or nullptr.
    const EntryKeyReader* FindEntryKey(std::string_view key) const {
        auto it = entryKeys_.find(key);
        return it == entryKeys_.end() ? nullptr : &it->second;
    }

private:
    std::map<std::string, Factory, std::less<>> factories_;
    std::map<std::string, EntryKeyReader, std::less<>> entryKeys_;
};

}  // namespace engine

/// Declares a component's content type name inside its class, and the per-frame hooks the
/// class overrides (a subclass that does not declare itself again gets every hook called).
#define ENGINE_COMPONENT(Name)                                                                    \
    std::string_view TypeName() const override {                                                  \
        return #Name;                                                                             \
    }                                                                                             \
    uint8_t updateHooks() const override {                                                        \
        using Self = std::remove_cvref_t<decltype(*this)>;                                        \
        return typeid(*this) == typeid(Self)                                                      \
                   ? engine::UpdateHooksOf<decltype(&Self::FixedUpdate), decltype(&Self::Update), \
                                           decltype(&Self::LateUpdate)>()                         \
                   : engine::kAllUpdateHooks;                                                     \
    }
