#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace engine {

class Scene;

/// A node of the scene tree: name, tag, active flag, one Transform, components and children.
/// Create objects through Scene::CreateObject, GameObject::CreateChild or a template; destroy
/// them with engine::Destroy.
class GameObject : public Object {
public:
    explicit GameObject(std::string name);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    /// Own flag, and the effective one (this and every ancestor active).
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Switching on runs Awake (first time) and OnEnable below; switching off runs OnDisable.
    void SetActive(bool active);

    Scene* scene() const { return scene_; }
    GameObject* parent() const { return parent_; }
    size_t childCount() const { return children_.size(); }
    GameObject& child(size_t i) const { return *children_[i]; }
    /// Direct child by name (first match), or nullptr.
    GameObject* FindChild(std::string_view name) const;
    /// Descendant by a path of names separated by '/', or nullptr.
    GameObject* FindByPath(std::string_view path) const;

    /// A new active child with an identity local transform.
    GameObject& CreateChild(std::string name);
    /// Re-parents this object; `parent` null makes it a root of its current scene.
    /// With `keepWorldPose` the world position and rotation stay as they were.
    void SetParent(GameObject* parent, bool keepWorldPose = true);

    /// Adds a component; on an active object its Awake and OnEnable run before this returns.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }
    /// Adds an already built component (used by templates).
    Component& Attach(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = As<T>(c.get()); t && t->alive())
                return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = As<T>(c.get()); t && t->alive())
                out.push_back(t);
        return out;
    }
    /// Depth-first, this object first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_)
            return nullptr;
        if (auto* t = GetComponent<T>())
            return t;
        for (auto& ch : children_)
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive))
                return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_)
            return;
        for (auto& c : components_)
            if (auto* t = As<T>(c.get()); t && t->alive())
                out.push_back(t);
        for (auto& ch : children_)
            ch->GetComponentsInChildren(out, includeInactive);
    }
    /// This object first, then up the parents.
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (auto* t = o->GetComponent<T>())
                return t;
        return nullptr;
    }
    size_t componentCount() const { return components_.size(); }
    Component& componentAt(size_t i) const { return *components_[i]; }

    /// Calls HandleMessage(operation) on every enabled component; true if any handled it.
    bool SendMessage(std::string_view operation);

    /// "Root/Child/Grandchild", for messages.
    std::string HierarchyPath() const;

private:
    /// `c` as a T. A cast compares type names and walks the type's bases, and the scene's
    /// searches ask it of nearly every component, so each T keeps what it learnt of the
    /// component types it met (per thread: each thread runs its own Runtime): whether one is a
    /// T and where the T part sits in it. The same most-derived type always puts its T part
    /// at the same offset.
    template <class T>
    static T* As(Component* c) {
        const std::type_info& type = typeid(*c);
        if (&type == &typeid(T))
            return static_cast<T*>(c);
        struct Learnt {
            const std::type_info* type = nullptr;
            std::ptrdiff_t offset = 0;
            bool isT = false;
        };
        static thread_local Learnt learnt[32];
        Learnt& slot = learnt[(reinterpret_cast<std::uintptr_t>(&type) >> 4) & 31];
        if (slot.type != &type) {
            T* t = nullptr;
            if constexpr (std::is_final_v<T>)
                t = type == typeid(T) ? static_cast<T*>(c) : nullptr;
            else
                t = dynamic_cast<T*>(c);
            slot.type = &type;
            slot.isT = t != nullptr;
            slot.offset = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : 0;
            return t;
        }
        return slot.isT ? reinterpret_cast<T*>(reinterpret_cast<char*>(c) + slot.offset) : nullptr;
    }
    friend class Scene;
    friend class Runtime;
    friend class Transform;
    friend class Component;
    friend class TemplateBuilder;

    void SetSceneRecursive(Scene* scene);
    void RefreshActiveInHierarchy(bool parentActive);
    void MarkGoneRecursive();
    std::unique_ptr<GameObject> DetachFromOwner();
    void AdoptChild(std::unique_ptr<GameObject> child);
    void NotifyParentChanged();
    static void ActivateComponent(Component& c, class Runtime& rt);

    std::string name_;
    std::string tag_ = "Untagged";
    Transform transform_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  ///< false until placed in a scene
    bool destroyQueued_ = false;
    Scene* scene_ = nullptr;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
};

/// Destroys an object (with its children) or a component at the end of the frame. From this
/// call on, every Ref to it reads as gone and it receives no more hooks but OnDisable/OnDestroy.
void Destroy(GameObject& object);
void Destroy(Component& component);
/// Destroys after `seconds` of game time.
void Destroy(GameObject& object, double seconds);

}  // namespace engine
