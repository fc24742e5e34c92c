/*
 * Opens content bundles and changes scenes from them, leaving the download work to the engine's
 * BundleDelivery. Create must run first, since it fetches the abm_ pointer that the download calls
 * and Library use; Init then requests the manifest, and once that is present Library opens bundles
 * from the delivery. LoadScene returns a shared operation at once, which LoadSceneRoutine
 * completes later: it opens the bundle, checks its scene document, mounts the bundle and loads the
 * scene.
 */
#include "game/content/bundle_manager.h"

#include <nlohmann/json.hpp>

#include "engine/core/asset_source.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/template.h"
#include "engine/core/trace.h"

namespace Gravewick {

namespace {

// Hands out the runtime's own asset source for every bundle (unpacked folders while
// developing, or whatever the program layered in).
class RuntimeAssetsLibrary : public engine::BundleLibrary {
public:
    std::shared_ptr<engine::BundleRequest> Open(const std::string& name) override {
        auto request = std::make_shared<engine::BundleRequest>(name);
        // The runtime keeps ownership of its source, so the shared_ptr gets a deleter that does
        // nothing. The request is already complete on return, so a routine waiting for it finds it
        // done.
        request->Complete(std::shared_ptr<engine::AssetSource>(&engine::Runtime::Current().assets(),
                                                               [](engine::AssetSource*) {}));
        return request;
    }
};

// The scene document of a bundle is its "scene.json"; its name must be the one asked for.
constexpr const char* kSceneAsset = "scene.json";

// Gives an empty string when the name is missing or not text, which LoadSceneRoutine then rejects
// for any non-empty sceneName.
std::string SceneName(const engine::Template& document) {
    const auto& doc = document.document();
    auto it = doc.find("name");
    return it != doc.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

const std::vector<std::string>& BundleManager::bundleList() {
    static const std::vector<std::string> list = {"splash",   "scenario",  "lobby", "audio",
                                                  "costuome", "character", "game",  "stage"};
    return list;
}

void BundleManager::Create() {
    abm_ = &engine::Runtime::Current().Get<engine::BundleDelivery>();
}

void BundleManager::Init(std::function<void(bool)> complete) {
    // The address is read here, so a SetUrl made afterwards has no effect until the next Init.
    abm_->SetBaseUrl(url_ + "/");
    abm_->Initialize(std::move(complete));
}

bool BundleManager::IsVersionCached() const {
    for (const std::string& name : bundleList())
        if (!abm_->IsVersionCached(name))
            return false;
    return true;
}

void BundleManager::DownloadSize(std::function<void(std::int64_t)> com) {
    abm_->DownloadSize(bundleList(), std::move(com));
}

void BundleManager::Download(std::function<void()> compose, std::function<void(float)> process) {
    abm_->Download(bundleList(), std::move(compose), std::move(process));
}

engine::BundleLibrary& BundleManager::Library() {
    // A library given to SetBundleLibrary wins over the delivery, even when a manifest is present.
    if (library_)
        return *library_;
    if (abm_->manifest())
        return *abm_;
    static RuntimeAssetsLibrary runtimeAssets;
    return runtimeAssets;
}

std::shared_ptr<engine::BundleRequest> BundleManager::GetBundle(const std::string& bundleName) {
    return Library().Open(bundleName);
}

std::shared_ptr<engine::SceneOperation> BundleManager::LoadScene(std::string bundleName,
                                                                 std::string sceneName) {
    auto result = std::make_shared<engine::SceneOperation>();
    // The names are moved into the routine because it goes on after this call has returned; result
    // is shared, so the caller sees what the routine writes.
    StartRoutine(LoadSceneRoutine(std::move(bundleName), std::move(sceneName), result));
    return result;
}

// A bundle opened from elsewhere than the runtime's own source joins the runtime's lookup,
// so the scene's templates and pictures ("game:prefabs/…") are found in it.
void BundleManager::Mount(const std::shared_ptr<engine::AssetSource>& bundle) {
    engine::AssetSource& assets = engine::Runtime::Current().assets();
    // RuntimeAssetsLibrary hands back the runtime's own source under the same address, and adding
    // that would make it a layer of itself. A bundle mounted earlier is not added twice.
    if (bundle.get() == &assets || mounted_.count(bundle.get()))
        return;
    if (auto* layered = dynamic_cast<engine::LayeredAssetSource*>(&assets)) {
        layered->Add(bundle);
        mounted_.insert(bundle.get());
    }
}

engine::Routine BundleManager::LoadSceneRoutine(std::string bundleName, std::string sceneName,
                                                std::shared_ptr<engine::SceneOperation> result) {
    // The scene that was asked to end has nothing to go back to, so the run ends here.
    auto fail = [&](const std::string& why) {
        // The reason is stored before isDone is set, so whoever waits on isDone can read it.
        result->error = "scene \"" + sceneName + "\" of bundle \"" + bundleName + "\": " + why;
        result->isDone = true;
        engine::LogError("content error: cannot change to the " + result->error);
        engine::Runtime::Current().Quit(kFailedSceneChangeExitCode);
    };

    const std::shared_ptr<engine::BundleRequest> request = GetBundle(bundleName);
    const engine::BundleRequest* r = request.get();
    // The local request lives in the coroutine frame across the wait, which keeps r valid.
    co_await engine::Until([r] { return r->done(); });
    if (!request->bundle()) {
        fail("the bundle could not be opened: " + request->error());
        co_return;
    }
    std::shared_ptr<const engine::Template> document;
    try {
        const engine::AssetRef ref{bundleName, kSceneAsset};
        document = engine::Template::Parse(ref.ToString(), request->bundle()->Read(ref));
    } catch (const std::exception& e) {
        fail(e.what());
        co_return;
    }
    // Checked before mounting and loading, so a wrong name leaves the asset lookup and the open
    // scenes as they were.
    if (const std::string found = SceneName(*document); found != sceneName) {
        fail("the bundle's scene is \"" + found + "\"");
        co_return;
    }
    Mount(request->bundle());
    engine::TraceEvent("bundle_scene", {{"bundle", bundleName}, {"scene", sceneName}});

    auto load =
        engine::Runtime::Current().scenes().LoadSceneAsync(document, engine::LoadSceneMode::Single);
    const engine::SceneOperation* l = load.get();
    co_await engine::Until([l] { return l->isDone; });
    if (!load->error.empty()) {
        fail(load->error);
        co_return;
    }
    // A waiter goes on as soon as isDone is true, so the scene has to be in place first.
    result->scene = load->scene;
    result->isDone = true;
}

}  // namespace Gravewick
