/*
 * Owns the root objects of one scene and searches their trees. Objects enter through AdoptRoot,
 * which CreateObject also uses, and leave through ReleaseRoot, so roots_ holds the ownership while
 * an object is a root here. Searches go through the roots in the order they were added and return
 * the first match.
 */
#include "engine/core/scene.h"

#include <algorithm>

namespace engine {

Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(roots_.size());
    for (auto& r : roots_)
        if (r->alive())
            out.push_back(r.get());
    return out;
}

GameObject& Scene::CreateObject(std::string name) {
    return AdoptRoot(std::make_unique<GameObject>(std::move(name)));
}

GameObject& Scene::AdoptRoot(std::unique_ptr<GameObject> object) {
    GameObject& ref = *object;
    ref.parent_ = nullptr;
    ref.SetSceneRecursive(this);
    // Invalidated because the object may come from under another parent.
    ref.transform_.Invalidate();
    // Stored before the activity refresh, so code run by that refresh can already find the object
    // among the roots.
    roots_.push_back(std::move(object));
    ref.RefreshActiveInHierarchy(true);
    return ref;
}

std::unique_ptr<GameObject> Scene::ReleaseRoot(GameObject& object) {
    auto it =
        std::find_if(roots_.begin(), roots_.end(), [&](auto& p) { return p.get() == &object; });
    if (it == roots_.end())
        return nullptr;
    std::unique_ptr<GameObject> out = std::move(*it);
    roots_.erase(it);
    return out;
}

static GameObject* FindIn(GameObject& o, std::string_view name, bool includeInactive) {
    // An inactive object hides its whole subtree unless inactive ones were asked for.
    if (!o.alive() || (!includeInactive && !o.activeInHierarchy()))
        return nullptr;
    if (o.name() == name)
        return &o;
    for (size_t i = 0; i < o.childCount(); ++i)
        if (GameObject* f = FindIn(o.child(i), name, includeInactive))
            return f;
    return nullptr;
}

GameObject* Scene::FindObject(std::string_view name, bool includeInactive) const {
    for (auto& r : roots_)
        if (GameObject* f = FindIn(*r, name, includeInactive))
            return f;
    return nullptr;
}

GameObject* Scene::FindByPath(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    for (auto& r : roots_) {
        if (!r->alive() || r->name() != rootName)
            continue;
        if (slash == std::string_view::npos)
            return r.get();
        // Several roots may share a name: for "A/B", an "A" without a "B" does not end the search.
        if (GameObject* f = r->FindByPath(path.substr(slash + 1)))
            return f;
    }
    return nullptr;
}

}  // namespace engine
