#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {

class GameObject;
class Transform;
class FieldReader;
class Collision2D;
class Collider2D;
class Component;

/// The per-frame hooks a component type overrides (bits), so the frame loop visits only those.
inline constexpr uint8_t kFixedUpdateHook = 1;
inline constexpr uint8_t kUpdateHook = 2;
inline constexpr uint8_t kLateUpdateHook = 4;
inline constexpr uint8_t kAllUpdateHooks = 7;

/// The hooks whose member pointer types (taken on the final type) name a class below
/// Component, i.e. that some class of the type overrides.
template <class Fixed, class Frame, class Late>
constexpr uint8_t UpdateHooksOf() {
    using Plain = void (Component::*)();
    return (std::is_same_v<Fixed, Plain> ? 0 : kFixedUpdateHook) |
           (std::is_same_v<Frame, Plain> ? 0 : kUpdateHook) |
           (std::is_same_v<Late, Plain> ? 0 : kLateUpdateHook);
}

/// A behaviour attached to a GameObject. The engine calls the hooks in this order:
/// Awake (when the object is first active, before the call that created it returns), OnEnable,
/// Start (once, before the first FixedUpdate or Update), then FixedUpdate / Update / LateUpdate
/// each frame while enabled and active; OnDisable and OnDestroy at the end.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;

    /// Enabled components of active objects get updates and contacts.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    /// The registered type name, for content and messages ("Rigidbody2D", "Zombie").
    virtual std::string_view TypeName() const { return "Component"; }
    /// Which of FixedUpdate, Update and LateUpdate to call; asked once, when awoken. A type
    /// declared with ENGINE_COMPONENT answers for itself, any other gets all three.
    virtual uint8_t updateHooks() const { return kAllUpdateHooks; }

    /// Reads the component's fields from a template or scene entry.
    virtual void Deserialize(FieldReader& fields);

    /// Starts a routine owned by this component; it ends with the component at the latest.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    /// A named operation called from content (animation events). True when handled.
    virtual bool HandleMessage(std::string_view operation);

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    /// After this object or an ancestor got a new parent.
    virtual void OnTransformParentChanged() {}

    // Contact hooks, delivered after each physics step.
    virtual void OnCollisionEnter2D(const Collision2D&) {}
    virtual void OnCollisionExit2D(const Collision2D&) {}
    virtual void OnTriggerEnter2D(Collider2D&) {}
    virtual void OnTriggerExit2D(Collider2D&) {}

private:
    friend class GameObject;
    friend class Runtime;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  ///< OnEnable ran and OnDisable has not
    bool destroyQueued_ = false;
    size_t runtimeSlot_ = static_cast<size_t>(-1);  ///< index in the Runtime's update list
    size_t hookSlots_[3] = {static_cast<size_t>(-1), static_cast<size_t>(-1),
                            static_cast<size_t>(-1)};  ///< indices in the per-hook lists
};

/// Ref to a component of any type.
template <class T>
Ref<T> RefOf(T& c) {
    return MakeRef(&c);
}

}  // namespace engine
