#pragma once

#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/asset_ref.h"
#include "engine/core/clock.h"
#include "engine/core/component_registry.h"
#include "engine/core/input.h"
#include "engine/core/random.h"
#include "engine/core/routine.h"
#include "engine/core/scene_manager.h"
#include "engine/core/subsystem.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"

namespace engine {

class AssetSource;
class Template;

/// The engine instance: scenes, time, input, trace, routines and subsystems, and the frame
/// loop. One Runtime is current at a time (the last one constructed); game code reaches it
/// through Runtime::Current() and the static helpers (Time, Destroy, …).
///
/// One frame: input → fixed steps (each: FixedUpdate, the physics step with its contact
/// hooks) as many as the scaled time owes → Update → routines → LateUpdate → animation
/// (tweens) → draw → deferred destruction → scene loads.
class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Current();
    static bool HasCurrent();

    /// Runs one frame of `unscaledSeconds`, rounded to whole ticks (headless runs pass 1/30).
    void Frame(double unscaledSeconds);
    /// Runs one frame of `unscaledTicks` (kTimeTicksPerSecond to the second).
    void FrameTicks(int64_t unscaledTicks);

    SceneManager& scenes() { return scenes_; }
    TimeState& time() { return time_; }
    Input& input() { return input_; }
    Trace& trace() { return trace_; }
    Clock& clock() { return clock_; }
    /// The run's one random generator; SceneManager restarts it for every scene loaded anew.
    RunRandom& random() { return random_; }
    ComponentRegistry& registry() { return registry_; }

    /// Logical screen size in pixels (1920 × 1080 unless the platform says otherwise).
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    void SetScreenSize(int w, int h) { screenWidth_ = w, screenHeight_ = h; }

    AssetSource& assets();
    void SetAssetSource(std::shared_ptr<AssetSource> source);
    /// Parsed once per asset; throws AssetError or TemplateError.
    std::shared_ptr<const Template> LoadTemplate(const AssetRef& ref);
    /// As LoadTemplate, but null when the asset does not exist (a parsed one is not read again).
    std::shared_ptr<const Template> TryLoadTemplate(const AssetRef& ref);

    /// The subsystem of type T, made on first use.
    template <class T>
    T& Get() {
        auto it = subsystemIndex_.find(typeid(T));
        if (it != subsystemIndex_.end())
            return static_cast<T&>(*subsystems_[it->second]);
        auto s = std::make_unique<T>();
        T& ref = *s;
        subsystemIndex_.emplace(typeid(T), subsystems_.size());
        subsystems_.push_back(std::move(s));
        return ref;
    }
    template <class T>
    T* Find() {
        auto it = subsystemIndex_.find(typeid(T));
        return it == subsystemIndex_.end() ? nullptr
                                           : static_cast<T*>(subsystems_[it->second].get());
    }

    // Used by GameObject, Component and the routine awaiters.
    void QueueDestroy(GameObject& object, double delaySeconds = 0);
    void QueueDestroy(Component& component);
    void ComponentAwoken(Component& c);
    /// Something was enabled or switched on: components waiting for their Start may start.
    void NoteActivation() { startsDue_ = true; }
    RoutineId StartRoutine(Component& owner, Routine routine);
    void StopRoutine(RoutineId id);
    void StopRoutinesOf(const Component& owner);
    /// A scene is being loaded anew (single mode), after the old ones were unloaded: nothing
    /// of earlier plays may steer the new one, so the physics step's phase, the time scale and
    /// the random sequence start over.
    void BeginFreshScene(std::string_view name);
    /// Runs the end-of-frame destruction now (scene unloads use it).
    void FlushDestroyed();
    /// Destroys `object` and its subtree right away, with OnDisable and OnDestroy.
    void DestroyImmediate(GameObject& object);

    /// Asks the program to end after this frame with `exitCode`; a later call never lowers
    /// an error code to success.
    void Quit(int exitCode = 0) {
        if (!quitRequested_ || exitCode != 0)
            exitCode_ = exitCode;
        quitRequested_ = true;
    }
    bool quitRequested() const { return quitRequested_; }
    int exitCode() const { return exitCode_; }

    int64_t liveComponentCount() const { return static_cast<int64_t>(components_.size()); }

private:
    struct RoutineEntry {
        RoutineId id;
        Component* owner;
        std::shared_ptr<const Liveness> ownerLife;
        Routine::Handle handle;
    };
    struct DelayedDestroy {
        int64_t at;  ///< game time ticks
        Ref<GameObject> object;
    };

    void RunStarts();
    void RunFixedSteps();
    /// Calls `hook` on the first `count` components of hooked_[list] that run now.
    void CallHook(int list, size_t count, void (Component::*hook)());
    void StepRoutines();
    bool StepRoutine(Routine::Handle h);
    bool WaitSatisfied(const RoutineWait& w) const;
    void CompactComponents();
    void DestroyTree(GameObject& object);
    void EndComponent(Component& c);
    static void ForgetQueued(GameObject& o, std::vector<GameObject*>& queue,
                             std::vector<Component*>& componentQueue);
    void FinishRoutine(RoutineEntry& e);
    /// Parses an asset's text and keeps the template under `key`.
    std::shared_ptr<const Template> KeepTemplate(const std::string& key, const std::string& text);

    TimeState time_;
    Input input_;
    Trace trace_;
    Clock clock_;
    RunRandom random_;
    ComponentRegistry registry_;
    SceneManager scenes_;
    int screenWidth_ = 1920;
    int screenHeight_ = 1080;
    std::shared_ptr<AssetSource> assets_;
    std::unordered_map<std::string, std::shared_ptr<const Template>> templates_;

    std::vector<Component*> components_;  ///< awoken, in awake order; null once destroyed
    /// The awoken components that override FixedUpdate, Update and LateUpdate (by bit of
    /// UpdateHook), each in awake order and null once destroyed, like components_.
    std::vector<Component*> hooked_[3];
    std::vector<Component*> pendingStart_;
    /// False while every component in pendingStart_ was found unable to start and nothing
    /// was enabled or switched on since: the next RunStarts has nothing to do.
    bool startsDue_ = false;
    bool componentsHaveHoles_ = false;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    std::vector<DelayedDestroy> delayed_;
    std::vector<RoutineEntry> routines_;
    RoutineId nextRoutine_ = 1;

    std::vector<std::unique_ptr<Subsystem>> subsystems_;
    std::unordered_map<std::type_index, size_t> subsystemIndex_;
    Runtime* previous_ = nullptr;
    bool quitRequested_ = false;
    int exitCode_ = 0;
};

}  // namespace engine
