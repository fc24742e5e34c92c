#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/game_object.h"

namespace Gravewick {

class PhysicsEffector;

/// The effector kinds a stage map may name, each with how to attach it to an object. Names
/// that are not registered are skipped when a stage is built.
class EffectorRegistry {
public:
    using Attach = std::function<PhysicsEffector&(engine::GameObject&)>;

    template <class T>
    void Register(std::string name) {
        attach_[std::move(name)] = [](engine::GameObject& o) -> PhysicsEffector& {
            return o.AddComponent<T>();
        };
    }
    bool Has(std::string_view name) const { return attach_.find(name) != attach_.end(); }
    /// Attaches a new effector of kind `name`, or returns null for an unknown kind.
    PhysicsEffector* AttachTo(std::string_view name, engine::GameObject& object) const;

    /// The kinds the game knows; contraptions register theirs here at start-up.
    static EffectorRegistry& Default();

private:
    std::map<std::string, Attach, std::less<>> attach_;
};

}  // namespace Gravewick
