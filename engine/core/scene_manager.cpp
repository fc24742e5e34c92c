/*
 * Keeps the loaded scenes in load order, the active one, and a separate persistent scene that
 * unloading leaves alone. A load builds its objects detached, unloads the old scenes in Single
 * mode, and only then places the objects in a new scene. Async requests wait in pending_ until
 * ProcessPending runs them through the same synchronous functions. Searches visit the loaded
 * scenes first and the persistent one last.
 */
#include "engine/core/scene_manager.h"

#include <algorithm>

#include "engine/core/asset_source.h"
#include "engine/core/runtime.h"
#include "engine/core/template.h"
#include "engine/core/template_builder.h"
#include "engine/core/template_error.h"
#include "engine/core/trace.h"

#include <nlohmann/json.hpp>

namespace engine {

SceneManager::SceneManager() : persistent_(std::make_unique<Scene>("DontDestroyOnLoad", 0)) {}

SceneManager::~SceneManager() = default;

Scene& SceneManager::NewScene(std::string name) {
    scenes_.push_back(std::make_unique<Scene>(std::move(name), nextHandle_++));
    return *scenes_.back();
}

Scene& SceneManager::CreateScene(std::string name) {
    Scene& s = NewScene(std::move(name));
    if (!active_)
        active_ = &s;
    return s;
}

Scene& SceneManager::activeScene() {
    if (!active_)
        active_ = &NewScene("Untitled");
    return *active_;
}

void SceneManager::SetActiveScene(Scene& scene) {
    active_ = &scene;
}

Scene* SceneManager::GetSceneByName(std::string_view name) const {
    for (auto& s : scenes_)
        if (s->name() == name)
            return s.get();
    return nullptr;
}

void SceneManager::RemoveScene(Scene& scene) {
    scene.loaded_ = false;
    auto it =
        std::find_if(scenes_.begin(), scenes_.end(), [&](auto& p) { return p.get() == &scene; });
    if (it == scenes_.end())
        return;
    // Holds the scene until the function returns, so active_ is moved off it before it is freed.
    // The oldest remaining scene takes over.
    std::unique_ptr<Scene> owned = std::move(*it);
    scenes_.erase(it);
    if (active_ == &scene)
        active_ = scenes_.empty() ? nullptr : scenes_.front().get();
}

void SceneManager::UnloadScene(Scene& scene) {
    if (&scene == persistent_.get())
        return;
    Runtime& rt = Runtime::Current();
    // Copied because RemoveScene frees the scene before the trace event needs its name.
    const std::string name = scene.name();
    // The count is read again on each pass because destruction changes the list; the loop relies
    // on DestroyImmediate taking the root out of the scene.
    while (scene.rootCount() > 0)
        rt.DestroyImmediate(scene.root(scene.rootCount() - 1));
    RemoveScene(scene);
    TraceEvent("scene_unloaded", {{"scene", name}});
}

Scene& SceneManager::LoadScene(const Template& document, LoadSceneMode mode) {
    // Build first, into a detached scene, so a broken document leaves everything as it was.
    const nlohmann::json& doc = document.document();
    std::string name;
    if (auto it = doc.find("name"); it != doc.end() && it->is_string())
        name = it->get<std::string>();
    // A missing, non-string or empty name ends the load here, before any scene is unloaded.
    if (name.empty())
        throw TemplateError(document.origin(), "$.name", "a scene needs a name");
    auto staged = TemplateBuilder::BuildScene(document);

    if (mode == LoadSceneMode::Single) {
        while (!scenes_.empty())
            UnloadScene(*scenes_.back());
        // Runs after the unloads, so nothing the old objects do while being destroyed carries over
        // into the restarted state.
        Runtime::Current().BeginFreshScene(name);
    }
    Scene& scene = NewScene(name);
    // Set before the objects are placed, so code that runs during placement already gets this
    // scene from activeScene().
    if (mode == LoadSceneMode::Single || !active_)
        active_ = &scene;
    TemplateBuilder::PlaceScene(std::move(staged), scene);
    TraceEvent("scene_loaded",
               {{"scene", name}, {"mode", mode == LoadSceneMode::Single ? "single" : "additive"}});
    return scene;
}

Scene& SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    // Having no provider counts as not finding the scene. The local pointer keeps the template
    // alive during the load.
    std::shared_ptr<const Template> doc = provider_ ? provider_(name) : nullptr;
    if (!doc)
        throw AssetError("scene \"" + std::string(name) + "\" not found");
    return LoadScene(*doc, mode);
}

std::shared_ptr<SceneOperation> SceneManager::LoadSceneAsync(std::string name, LoadSceneMode mode) {
    auto op = std::make_shared<SceneOperation>();
    pending_.push_back({true, std::move(name), mode, nullptr, nullptr, op});
    return op;
}

std::shared_ptr<SceneOperation> SceneManager::LoadSceneAsync(
    std::shared_ptr<const Template> document, LoadSceneMode mode) {
    auto op = std::make_shared<SceneOperation>();
    std::string origin = document ? document->origin() : std::string();
    pending_.push_back({true, std::move(origin), mode, nullptr, std::move(document), op});
    return op;
}

std::shared_ptr<SceneOperation> SceneManager::UnloadSceneAsync(Scene& scene) {
    auto op = std::make_shared<SceneOperation>();
    pending_.push_back({false, scene.name(), LoadSceneMode::Additive, &scene, nullptr, op});
    return op;
}

void SceneManager::ProcessPending() {
    std::vector<Pending> work;
    // Requests made while this batch runs land in the emptied pending_ and wait for the next call,
    // so they cannot disturb the loop.
    work.swap(pending_);
    for (Pending& p : work) {
        if (p.load) {
            try {
                p.op->scene =
                    p.document ? &LoadScene(*p.document, p.mode) : &LoadScene(p.name, p.mode);
            } catch (const std::exception& e) {
                // A failed load is recorded on its operation and the remaining requests still run.
                // Since isDone is set either way, callers must look at error to tell success from
                // failure.
                p.op->error = e.what();
            }
        } else {
            // The stored pointer is only compared, not dereferenced: an earlier request in the
            // batch, such as a Single load, may already have freed the scene.
            auto it = std::find_if(scenes_.begin(), scenes_.end(),
                                   [&](auto& s) { return s.get() == p.unload; });
            if (it != scenes_.end())
                UnloadScene(**it);
        }
        p.op->isDone = true;
    }
}

void SceneManager::DontDestroyOnLoad(GameObject& object) {
    // Only roots can change scenes, so the whole tree above and beside the object moves with it.
    GameObject* root = &object;
    while (root->parent())
        root = root->parent();
    Scene* from = root->scene();
    if (!from || from == persistent_.get())
        return;
    std::unique_ptr<GameObject> owned = from->ReleaseRoot(*root);
    if (owned)
        persistent_->AdoptRoot(std::move(owned));
}

void SceneManager::ForEachScene(const std::function<void(const Scene&)>& f) const {
    for (auto& s : scenes_)
        f(*s);
    f(*persistent_);
}

GameObject* SceneManager::Find(std::string_view name, bool includeInactive) const {
    GameObject* found = nullptr;
    // ForEachScene cannot stop early, so the check on found skips the search in later scenes and
    // keeps the first match.
    ForEachScene([&](const Scene& s) {
        if (!found)
            found = s.FindObject(name, includeInactive);
    });
    return found;
}

static void CollectTagged(GameObject& o, std::string_view tag, bool includeInactive,
                          std::vector<GameObject*>& out) {
    if (!o.alive() || (!includeInactive && !o.activeInHierarchy()))
        return;
    // A match does not end the descent: tagged objects below a tagged one are collected too,
    // parents before children.
    if (o.CompareTag(tag))
        out.push_back(&o);
    for (size_t i = 0; i < o.childCount(); ++i)
        CollectTagged(o.child(i), tag, includeInactive, out);
}

std::vector<GameObject*> SceneManager::FindGameObjectsWithTag(std::string_view tag,
                                                              bool includeInactive) const {
    std::vector<GameObject*> out;
    ForEachScene([&](const Scene& s) {
        for (size_t i = 0; i < s.rootCount(); ++i)
            CollectTagged(s.root(i), tag, includeInactive, out);
    });
    return out;
}

GameObject* SceneManager::FindWithTag(std::string_view tag) const {
    // Gathers every active match just to return the first, so the cost is that of a full search
    // even when the match comes early.
    auto all = FindGameObjectsWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

}  // namespace engine
