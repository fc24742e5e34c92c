/*
 * Maintains the object tree and turns changes in it into component hooks. Each parent owns its
 * children and components through unique_ptr, so moving an object means taking that pointer from
 * one owner and giving it to the next. CreateChild, SetParent and SetActive finish in
 * RefreshActiveInHierarchy, which compares the new effective state with the cached one, runs the
 * hooks and descends. Hooks may change the tree while these loops run, so they go by index and
 * re-read the size.
 */
#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/core/scene.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() {
    // Children first, then components, so no component outlives the object it points to.
    children_.clear();
    components_.clear();
}

// Children already marked gone are skipped, so a live sibling of the same name can be found.
GameObject* GameObject::FindChild(std::string_view name) const {
    for (auto& c : children_)
        if (c->alive() && c->name_ == name)
            return c.get();
    return nullptr;
}

// Empty and "." parts stay on the current object, so "Body/./Arm" and "/Body//Arm" both lead to
// Body's child Arm, and an empty path returns this object. A missing name makes `at` null and ends
// the loop.
GameObject* GameObject::FindByPath(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty() && at) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        if (!part.empty() && part != ".")
            at = at->FindChild(part);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(at);
}

GameObject& GameObject::CreateChild(std::string name) {
    auto child = std::make_unique<GameObject>(std::move(name));
    GameObject& ref = *child;
    AdoptChild(std::move(child));
    // Must follow AdoptChild: without a scene the refresh would count the child as inactive.
    ref.RefreshActiveInHierarchy(activeInHierarchy_);
    return ref;
}

// Sets links and ownership but not the active state; CreateChild and SetParent refresh that
// afterwards.
void GameObject::AdoptChild(std::unique_ptr<GameObject> child) {
    child->parent_ = this;
    child->SetSceneRecursive(scene_);
    child->transform_.Invalidate();
    children_.push_back(std::move(child));
}

std::unique_ptr<GameObject> GameObject::DetachFromOwner() {
    std::unique_ptr<GameObject> self;
    if (parent_) {
        auto& siblings = parent_->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(),
                               [this](auto& p) { return p.get() == this; });
        if (it != siblings.end()) {
            // The pointer is moved out before the erase, which would otherwise destroy the object
            // this method is running on.
            self = std::move(*it);
            siblings.erase(it);
        }
        parent_ = nullptr;
    } else if (scene_) {
        self = scene_->ReleaseRoot(*this);
    }
    return self;
}

// Does nothing for the current parent, for itself, for one of its own descendants, or when there
// is no scene to go to.
void GameObject::SetParent(GameObject* parent, bool keepWorldPose) {
    if (parent == parent_ || parent == this)
        return;
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == this)
            return;  // would make a cycle
    Scene* scene = parent ? parent->scene_ : scene_;
    if (!scene)
        return;
    // Read before detaching, while the old ancestors still count towards the world pose.
    const Vec3 worldPos = transform_.position();
    const float worldRot = transform_.rotation();
    const Vec3 worldScale = transform_.lossyScale();

    // From here until the adoption this local pointer is the only owner, so an early return in
    // between would delete the object.
    std::unique_ptr<GameObject> self = DetachFromOwner();
    if (!self)
        return;
    if (parent) {
        parent->AdoptChild(std::move(self));
    } else {
        scene->AdoptRoot(std::move(self));
    }
    if (keepWorldPose) {
        if (parent) {
            // A world scale of 6 under a parent scale of 2 becomes a local 3. Where the parent's
            // scale is 0 the world value is kept, avoiding a division by zero.
            Vec3 ps = parent->transform_.lossyScale();
            auto div = [](float a, float b) { return b != 0 ? a / b : a; };
            transform_.localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y),
                                      div(worldScale.z, ps.z)};
        } else {
            transform_.localScale_ = worldScale;
        }
        transform_.SetPositionAndRotation(worldPos, worldRot);
    }
    transform_.Invalidate();
    // The tree is already in its new shape when hooks run, and parent-change hooks come before any
    // OnEnable or OnDisable caused by the move.
    NotifyParentChanged();
    RefreshActiveInHierarchy(parent ? parent->activeInHierarchy_ : true);
}

void GameObject::NotifyParentChanged() {
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (c.alive() && c.awoken_)
            c.OnTransformParentChanged();
    }
    for (size_t i = 0; i < children_.size(); ++i)
        children_[i]->NotifyParentChanged();
}

void GameObject::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& c : children_)
        c->SetSceneRecursive(scene);
}

// Under an inactive parent this changes only the own flag: the effective state stays false and no
// hook runs.
void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || !alive())
        return;
    activeSelf_ = active;
    RefreshActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::RefreshActiveInHierarchy(bool parentActive) {
    const bool now = parentActive && activeSelf_ && scene_ != nullptr && alive();
    // The children depend only on this effective state, so when it is unchanged the whole subtree
    // can be skipped.
    if (now == activeInHierarchy_)
        return;
    activeInHierarchy_ = now;
    if (now) {
        Runtime& rt = Runtime::Current();
        rt.NoteActivation();
        // Awake or OnEnable may switch this object off again; the loop then stops, and the
        // remaining components wait for the next activation.
        for (size_t i = 0; i < components_.size() && activeInHierarchy_; ++i)
            ActivateComponent(*components_[i], rt);
    } else {
        for (size_t i = 0; i < components_.size(); ++i) {
            Component& c = *components_[i];
            // Pairs each OnDisable with an earlier OnEnable. The flag is cleared before the call
            // so that a nested refresh cannot run the hook twice.
            if (c.enabledCalled_) {
                c.enabledCalled_ = false;
                c.OnDisable();
            }
        }
    }
    // Passes the field, not `now`, because a hook above may have changed it.
    for (size_t i = 0; i < children_.size(); ++i)
        children_[i]->RefreshActiveInHierarchy(activeInHierarchy_);
}

void GameObject::ActivateComponent(Component& c, Runtime& rt) {
    if (!c.alive())
        return;
    // The flag is set before Awake so that a refresh triggered from inside Awake does not call it
    // again.
    if (!c.awoken_) {
        c.awoken_ = true;
        rt.ComponentAwoken(c);
        c.Awake();
    }
    // Checked afresh after Awake, which may have destroyed or disabled the component, switched its
    // owner off, or already led to OnEnable.
    if (c.alive() && c.enabled_ && !c.enabledCalled_ && c.owner_->activeInHierarchy()) {
        c.enabledCalled_ = true;
        c.OnEnable();
    }
}

// The component is owned and listed before its hooks run, so Awake can use its owner and find its
// siblings. On an inactive object the hooks wait until activation.
Component& GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.owner_ = this;
    components_.push_back(std::move(component));
    if (activeInHierarchy_ && alive())
        ActivateComponent(c, Runtime::Current());
    return c;
}

// Does not stop at the first handler. The enabled state is tested just before each call, so an
// earlier handler can affect who is asked next.
bool GameObject::SendMessage(std::string_view operation) {
    bool handled = false;
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (c.isActiveAndEnabled() && c.HandleMessage(operation))
            handled = true;
    }
    return handled;
}

std::string GameObject::HierarchyPath() const {
    return parent_ ? parent_->HierarchyPath() + "/" + name_ : name_;
}

// Marks the whole subtree but frees nothing; the parents' pointers still own the objects
// afterwards.
void GameObject::MarkGoneRecursive() {
    MarkGone();
    for (auto& c : components_)
        c->MarkGone();
    for (auto& ch : children_)
        ch->MarkGoneRecursive();
}

void Destroy(GameObject& object) {
    Runtime::Current().QueueDestroy(object);
}
void Destroy(GameObject& object, double seconds) {
    Runtime::Current().QueueDestroy(object, seconds);
}
void Destroy(Component& component) {
    Runtime::Current().QueueDestroy(component);
}

}  // namespace engine
