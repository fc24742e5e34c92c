#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/content/bundle_delivery.h"
#include "engine/content/bundle_request.h"
#include "engine/core/component_registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_manager.h"
#include "game/content/singleton_manager.h"

namespace Gravewick {

/// Connects the game to its content bundles: the download facility against the bundle server
/// (manifest, cache check, download size, the download run), and opening bundles for the
/// tables and scene changes. Until the manifest has been fetched (development starts that skip
/// the loading screen), bundles come from the runtime's own asset source; a test may set its
/// own library instead.
class BundleManager : public SingletonManager<BundleManager> {
public:
    static constexpr const char* kServiceName = "BundleManager";
    ENGINE_COMPONENT(BundleManager)

    /// The bundles of the game in download order; "costuome" is spelled so on the server.
    static const std::vector<std::string>& bundleList();

    void Create() override;

    /// The bundle server's base address (a setting; ends with the folder
    /// "com.orvane.gravewick"), used with a trailing "/".
    const std::string& url() const { return url_; }
    void SetUrl(std::string url) { url_ = std::move(url); }

    /// Fetches the manifest fresh; complete(false) when there is none.
    void Init(std::function<void(bool)> complete);
    /// True when the manifest's version of every bundle is in the cache.
    bool IsVersionCached() const;
    /// The total size of every bundle (cached or not) in bytes, or -1 when a HEAD fails.
    void DownloadSize(std::function<void(std::int64_t)> com);
    /// Downloads every bundle in order with one rising fraction, then calls `compose`. Only one
    /// run exists: a call while one goes on hands it the new callbacks.
    void Download(std::function<void()> compose, std::function<void(float)> process);

    /// The bundle facility (the runtime's).
    engine::BundleDelivery& abm() { return *abm_; }

    /// Replaces where bundles are opened (tests); null returns to the default.
    void SetBundleLibrary(std::shared_ptr<engine::BundleLibrary> library) {
        library_ = std::move(library);
    }

    /// Makes an opened bundle's assets (pictures, templates) found by "bundle:path".
    void Mount(const std::shared_ptr<engine::AssetSource>& bundle);

    /// Starts opening the bundle `bundleName`; a routine waits for the handle's `done()`.
    std::shared_ptr<engine::BundleRequest> GetBundle(const std::string& bundleName);

    /// The exit code of a run that ended on a scene change that could not be made.
    static constexpr int kFailedSceneChangeExitCode = 2;

    /// Replaces every loaded scene by the scene `sceneName` of the bundle `bundleName`
    /// (persistent objects survive). Returns at once; the returned operation completes once
    /// the scene is in. When the bundle cannot be opened or has no such scene, nothing
    /// changes, `error` says why, the content error is logged and the run is asked to end
    /// with kFailedSceneChangeExitCode.
    std::shared_ptr<engine::SceneOperation> LoadScene(std::string bundleName,
                                                      std::string sceneName);

private:
    engine::BundleLibrary& Library();
    engine::Routine LoadSceneRoutine(std::string bundleName, std::string sceneName,
                                     std::shared_ptr<engine::SceneOperation> result);

    std::string url_;
    engine::BundleDelivery* abm_ = nullptr;
    std::shared_ptr<engine::BundleLibrary> library_;
    std::set<const engine::AssetSource*> mounted_;
};

}  // namespace Gravewick
