#pragma once

#include <cstddef>
#include <string_view>

#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {

class GameObject;
class Transform;
class FieldReader;
class Collision2D;
class Collider2D;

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
};

/// Ref to a component of any type.
template <class T>
Ref<T> RefOf(T& c) {
    return MakeRef(&c);
}

}  // namespace engine
