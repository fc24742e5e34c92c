#pragma once

#include <memory>

namespace engine {

/// Shared between an object and every Ref to it; cleared the moment the object is destroyed,
/// although its memory lives until the end of the frame.
struct Liveness {
    bool alive = true;
};

/// A weak reference to a GameObject or Component. It reads as empty (null) as soon as its
/// target is destroyed, in the same frame and after it, so nothing touches a gone object.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT: lets `ref = nullptr` read naturally
    Ref(T* target, std::shared_ptr<const Liveness> life)
        : target_(target), life_(std::move(life)) {}
    template <class U>
    Ref(const Ref<U>& other)  // NOLINT: upcasts like pointers do
        : target_(other.target_), life_(other.life_) {}

    /// The target, or nullptr when it is gone or was never set.
    T* get() const { return life_ && life_->alive ? target_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    void reset() { target_ = nullptr, life_.reset(); }

private:
    template <class U>
    friend class Ref;
    T* target_ = nullptr;
    std::shared_ptr<const Liveness> life_;
};

/// Base of everything a Ref can point to.
class Object {
public:
    Object() : life_(std::make_shared<Liveness>()) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { life_->alive = false; }

    /// False from the moment Destroy was called on this object (or an ancestor).
    bool alive() const { return life_->alive; }

    std::shared_ptr<const Liveness> liveness() const { return life_; }

protected:
    void MarkGone() { life_->alive = false; }

private:
    std::shared_ptr<Liveness> life_;
};

/// A Ref to `target`; empty for null.
template <class T>
Ref<T> MakeRef(T* target) {
    return target ? Ref<T>(target, target->liveness()) : Ref<T>();
}

}  // namespace engine
