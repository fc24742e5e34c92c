#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/ui/binding/path_binding.h"
#include "engine/ui/binding/signal.h"

namespace engine {

class Component;
class BindingHolder;

/// A path bound from a component through the binding holders above it. The nearest holder
/// whose context has the path's first element (or whose name it is) is the root; a holder
/// still without a context holds the path back silently until it gets one. A path that does
/// not resolve is reported once (scene, object, component, path, reason).
class BoundPath {
public:
    BoundPath(std::string path, std::function<void()> onChanged);
    BoundPath(const BoundPath&) = delete;
    BoundPath& operator=(const BoundPath&) = delete;

    /// Finds the holders above `owner` and resolves.
    void Attach(Component& owner);
    void Detach();

    const PathBinding& binding() const { return binding_; }
    bool resolved() const { return binding_.resolved(); }

    /// The context of the nearest list item holder above `owner`, else the nearest holder's.
    static std::shared_ptr<Context> ItemContext(const Component& owner);

private:
    void Rebind();

    PathBinding binding_;
    std::function<void()> onChanged_;
    Ref<Component> owner_;
    std::vector<Ref<BindingHolder>> holders_;
    std::vector<Connection> holderWatches_;
};

}  // namespace engine
