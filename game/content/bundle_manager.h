#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/content/bundle_request.h"
#include "engine/core/component_registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_manager.h"
#include "game/content/singleton_manager.h"

/// Connects the game to its content bundles: opens them for scene changes and hands out
/// their handles. Bundles come from a `engine::BundleLibrary` (the download cache, a folder
/// of built archives, or by default the runtime's own asset source); the download facility
/// itself is not part of this service yet.
class BundleManager : public Gravewick::SingletonManager<BundleManager> {
public:
    static constexpr const char* kServiceName = "BundleManager";
    ENGINE_COMPONENT(BundleManager)

    /// The bundles of the game in download order; "costuome" is spelled so on the server.
    static const std::vector<std::string>& bundleList();

    /// The bundle server's base address (a setting; ends with the folder
    /// "com.orvane.gravewick").
    const std::string& url() const { return url_; }
    void SetUrl(std::string url) { url_ = std::move(url); }

    /// Where bundles are opened; the runtime's asset source (bundle folders) unless set.
    void SetBundleLibrary(std::shared_ptr<engine::BundleLibrary> library) {
        library_ = std::move(library);
    }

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
    void Mount(const std::string& bundleName, const std::shared_ptr<engine::AssetSource>& bundle);

    std::string url_;
    std::shared_ptr<engine::BundleLibrary> library_;
    std::set<std::string> mounted_;
};
