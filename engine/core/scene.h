#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"

namespace engine {

/// A loaded scene: a named list of root objects.
class Scene {
public:
    explicit Scene(std::string name, int handle) : name_(std::move(name)), handle_(handle) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int handle() const { return handle_; }
    bool isLoaded() const { return loaded_; }

    size_t rootCount() const { return roots_.size(); }
    GameObject& root(size_t i) const { return *roots_[i]; }
    std::vector<GameObject*> GetRootGameObjects() const;

    /// A new active root object; its components' hooks run as they are added.
    GameObject& CreateObject(std::string name);

    /// First object with this name, searching depth-first; inactive ones only when asked.
    GameObject* FindObject(std::string_view name, bool includeInactive = false) const;
    /// Object by path "Root/Child/…", or nullptr.
    GameObject* FindByPath(std::string_view path) const;

    template <class T>
    void FindComponents(std::vector<T*>& out, bool includeInactive = false) const {
        for (auto& r : roots_)
            r->GetComponentsInChildren(out, includeInactive);
    }
    /// The first of FindComponents' answers, without walking past it.
    template <class T>
    T* FindComponent(bool includeInactive = false) const {
        for (auto& r : roots_)
            if (T* t = r->GetComponentInChildren<T>(includeInactive))
                return t;
        return nullptr;
    }

private:
    friend class GameObject;
    friend class Runtime;
    friend class SceneManager;
    friend class TemplateBuilder;
    GameObject& AdoptRoot(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> ReleaseRoot(GameObject& object);

    std::string name_;
    int handle_;
    bool loaded_ = true;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace engine
