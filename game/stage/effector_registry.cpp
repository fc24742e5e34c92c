#include "game/stage/effector_registry.h"

#include "game/stage/physics_effector.h"

PhysicsEffector* EffectorRegistry::AttachTo(std::string_view name,
                                            engine::GameObject& object) const {
    auto it = attach_.find(name);
    return it == attach_.end() ? nullptr : &it->second(object);
}

EffectorRegistry& EffectorRegistry::Default() {
    static EffectorRegistry registry;
    return registry;
}
