#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/bundle_manifest.h"
#include "engine/content/bundle_request.h"
#include "engine/content/http_transfer.h"
#include "engine/content/work_queue.h"
#include "engine/core/subsystem.h"

namespace engine {

/// The content-bundle downloader with its local cache. Bundles live at
/// <base address><platform>/<name> beside the platform's manifest.json; the base address is
/// http(s):// or file:// (a local folder). A bundle is cached under <cache>/<name>/<version>,
/// a name only ever given to a download whose SHA-256 equals the manifest's version, so a
/// partial or corrupted download never counts as cached.
///
/// Every operation starts on the main thread and returns at once; the network and unzipping
/// run on background threads, and every callback runs on the main thread inside Poll(), which
/// the runtime calls once a frame.
class BundleDelivery : public BundleLibrary, public Subsystem {
public:
    static constexpr const char* kPlatformFolder = "Linux";

    BundleDelivery();
    ~BundleDelivery() override;

    void SetCacheFolder(std::filesystem::path folder) { cacheFolder_ = std::move(folder); }
    const std::filesystem::path& cacheFolder() const { return cacheFolder_; }
    /// Always kept with a trailing "/".
    void SetBaseUrl(std::string url);
    const std::string& baseUrl() const { return baseUrl_; }
    void SetLimits(TransferLimits limits) { limits_ = limits; }
    /// The pause before a failed bundle is fetched again.
    void SetRetryDelay(std::chrono::milliseconds delay) { retryDelay_ = delay; }

    /// Fetches the platform's manifest fresh; complete(false) when there is none (the reason
    /// is in lastError()).
    void Initialize(std::function<void(bool)> complete);
    const std::optional<BundleManifest>& manifest() const { return manifest_; }
    const std::string& lastError() const { return lastError_; }

    /// True when the manifest's version of `name` is in the cache.
    bool IsVersionCached(const std::string& name) const;
    /// The sum of the HEAD "Content-Length" of `names`, asked one after another; -1 at the
    /// first error (the rest are not asked).
    void DownloadSize(std::vector<std::string> names, std::function<void(std::int64_t)> com);
    /// Takes the cached copy of `name` or downloads it into the cache; `progress` gets 0..1
    /// for this bundle, `done` runs when the fetch ends, cached or not. A failed fetch raises
    /// DownloadErrorEvent.
    void Fetch(const std::string& name, std::function<void(float)> progress,
               std::function<void()> done);
    /// The download run: `names` fetched strictly in order, each again until it is cached;
    /// `process` gets one rising fraction over the whole run, then `compose` runs. Only one run
    /// exists at a time: calling again while one is going hands it the new callbacks.
    void Download(std::vector<std::string> names, std::function<void()> compose,
                  std::function<void(float)> process);
    bool downloading() const { return run_ != nullptr; }

    /// Opens the cached bundle `name` in the background; a bundle stays open once opened.
    std::shared_ptr<BundleRequest> Open(const std::string& name) override;

    /// Runs the results that arrived from the background; true when any ran.
    bool Poll();
    void EndFrame() override;
    /// Headless runs last a fixed time a frame whatever the machine does, so the background
    /// work given in a frame finishes before that frame ends (and a retry pause is waited
    /// out): the same start then gives the same trace on any machine.
    void SetFinishWorkEachFrame(bool finish) { finishWorkEachFrame_ = finish; }

private:
    struct Run;
    std::filesystem::path CachedPath(const BundleManifestEntry& entry) const;
    void FetchStep();

    std::filesystem::path cacheFolder_;
    std::string baseUrl_;
    TransferLimits limits_;
    std::chrono::milliseconds retryDelay_{1000};
    std::optional<BundleManifest> manifest_;
    std::string lastError_;
    std::map<std::string, std::shared_ptr<AssetSource>> open_;
    std::map<std::string, std::vector<std::shared_ptr<BundleRequest>>> opening_;
    std::unique_ptr<Run> run_;
    std::optional<std::chrono::steady_clock::time_point> retryAt_;
    bool finishWorkEachFrame_ = false;
    // Declared last: destroyed first, so no background job outlives what it uses.
    std::unique_ptr<WorkQueue> network_;
    std::unique_ptr<WorkQueue> disk_;
};

}  // namespace engine
