#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

namespace Gravewick {

/// Base of every long-lived service: one component each, created on first use as a child of
/// the persistent root object "Manager", kept across scene changes.
///
///     class SoundManager : public SingletonManager<SoundManager> {
///     public:
///         static constexpr const char* kServiceName = "SoundManager";
///         ENGINE_COMPONENT(SoundManager)
///         void Create() override;
///     };
///
/// The references are weak, so a service of a Runtime that has ended reads as absent and the
/// next Runtime gets a fresh one.
template <class T>
class SingletonManager : public engine::Component {
public:
    /// The single T, created (with its Create()) on first use.
    static T& Instance() {
        if (T* existing = instance_.get())
            return *existing;
        engine::GameObject& root = Root();
        engine::GameObject& holder = root.CreateChild(T::kServiceName);
        T& service = holder.AddComponent<T>();
        instance_ = engine::MakeRef(&service);
        service.Create();
        return service;
    }
    /// The same creation without using the result.
    static void Initialize() { Instance(); }
    /// The instance if it exists; never creates one.
    static T* TryInstance() { return instance_.get(); }

    /// The service's set-up hook, called once right after the instance is created.
    virtual void Create() {}

private:
    static engine::GameObject& Root() {
        if (engine::GameObject* r = root_.get())
            return *r;
        engine::Runtime& rt = engine::Runtime::Current();
        engine::GameObject* found = rt.scenes().Find("Manager");
        engine::GameObject& root =
            found ? *found : rt.scenes().activeScene().CreateObject("Manager");
        rt.scenes().DontDestroyOnLoad(root);
        root_ = engine::MakeRef(&root);
        return root;
    }

    // Per thread, like the current Runtime they belong to.
    static inline thread_local engine::Ref<engine::GameObject> root_;
    static inline thread_local engine::Ref<T> instance_;
};

}  // namespace Gravewick
