#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace engine {

/// What a tween animates, for stopping by target and for stopping when the target is gone.
/// `id` is the animated object; `owner` is the GameObject it belongs to (the same object for a
/// GameObject), so stopping the tweens of a GameObject also stops those of its components.
/// An empty target never dies and is only stopped by its handle or by stopping all tweens.
struct TweenTarget {
    const void* id = nullptr;
    const void* owner = nullptr;
    std::shared_ptr<const Liveness> life;

    static TweenTarget Of(const GameObject& object) {
        return {&object, &object, object.liveness()};
    }
    static TweenTarget Of(const Component& component) {
        return {&component, &component.gameObject(), component.liveness()};
    }
    /// Any other engine object (a material, a context): it is its own owner.
    static TweenTarget Of(const Object& object) { return {&object, &object, object.liveness()}; }

    bool empty() const { return id == nullptr; }
    /// False once the target was destroyed; an empty target is always alive.
    bool alive() const { return !life || life->alive; }
    /// Whether stopping the tweens of `object` includes this target.
    bool BelongsTo(const void* object) const { return object && (id == object || owner == object); }
};

}  // namespace engine
