#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/scene.h"

namespace engine {

class Template;

enum class LoadSceneMode { Single, Additive };

/// A scene load or unload that completes over the next frames.
struct SceneOperation {
    bool isDone = false;
    std::string error;  ///< set when the load failed (the scene was not found or is broken)
    Scene* scene = nullptr;
};

/// Loaded scenes, the active one, and the persistent scene of objects that survive loads.
class SceneManager {
public:
    /// Gives the scene document for a name; nullptr when there is no such scene.
    using SceneProvider = std::function<std::shared_ptr<const Template>(std::string_view name)>;

    SceneManager();
    ~SceneManager();

    void SetSceneProvider(SceneProvider provider) { provider_ = std::move(provider); }

    /// A new empty scene, loaded additively.
    Scene& CreateScene(std::string name);
    /// Builds a scene document now. Single mode unloads every other scene first
    /// (persistent objects stay) and makes the new one active.
    /// Throws TemplateError when the document is broken; nothing of it is left loaded.
    Scene& LoadScene(const Template& document, LoadSceneMode mode = LoadSceneMode::Single);
    /// The same by name through the provider; throws AssetError when there is no such scene.
    Scene& LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    /// Requests a load by name at the end of this frame.
    std::shared_ptr<SceneOperation> LoadSceneAsync(std::string name, LoadSceneMode mode);
    /// Requests a load of a document already read (a scene out of a bundle) at the end of
    /// this frame.
    std::shared_ptr<SceneOperation> LoadSceneAsync(std::shared_ptr<const Template> document,
                                                   LoadSceneMode mode);
    /// Destroys the scene's objects (with their OnDisable/OnDestroy) and forgets it.
    void UnloadScene(Scene& scene);
    std::shared_ptr<SceneOperation> UnloadSceneAsync(Scene& scene);

    /// The scene new objects go to; an empty scene is made when none is loaded.
    Scene& activeScene();
    void SetActiveScene(Scene& scene);
    size_t sceneCount() const { return scenes_.size(); }
    Scene& sceneAt(size_t i) const { return *scenes_[i]; }
    Scene* GetSceneByName(std::string_view name) const;

    /// The scene that holds objects marked to survive scene loads.
    Scene& persistentScene() { return *persistent_; }
    /// Moves a root object (or the root above it) into the persistent scene.
    void DontDestroyOnLoad(GameObject& object);

    /// Searches every loaded scene and the persistent one, depth-first in load order.
    GameObject* Find(std::string_view name, bool includeInactive = false) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag,
                                                    bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        ForEachScene([&](const Scene& s) { s.FindComponents(out, includeInactive); });
        return out;
    }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        ForEachScene([&](const Scene& s) {
            if (!found)
                found = s.FindComponent<T>(includeInactive);
        });
        return found;
    }

    /// Runs requested loads and unloads; the Runtime calls it at the end of each frame.
    void ProcessPending();

private:
    void ForEachScene(const std::function<void(const Scene&)>& f) const;
    Scene& NewScene(std::string name);
    void RemoveScene(Scene& scene);

    struct Pending {
        bool load;
        std::string name;
        LoadSceneMode mode;
        Scene* unload;
        std::shared_ptr<const Template> document;  ///< loads this instead of `name` when set
        std::shared_ptr<SceneOperation> op;
    };
    SceneProvider provider_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    Scene* active_ = nullptr;
    std::vector<Pending> pending_;
    int nextHandle_ = 1;
};

}  // namespace engine
