#include "game/stage/effector_registry.h"

#include "game/stage/physics_effector.h"

namespace Gravewick {

PhysicsEffector* EffectorRegistry::AttachTo(std::string_view name,
                                            engine::GameObject& object) const {
    auto it = attach_.find(name);
    return it == attach_.end() ? nullptr : &it->second(object);
}

EffectorRegistry& EffectorRegistry::Default() {
    // Each thread registers its Runtime's kinds into its own list.
    static thread_local EffectorRegistry registry;
    return registry;
}

}  // namespace Gravewick
