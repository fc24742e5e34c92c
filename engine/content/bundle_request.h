#pragma once

#include <memory>
#include <string>

#include "engine/core/asset_source.h"

namespace engine {

/// The handle of one bundle being opened. It completes once, with the opened bundle (a
/// source of its assets by name) or with the reason it could not be opened; a routine waits
/// for it with `co_await Until([&] { return request->done(); })`.
class BundleRequest {
public:
    explicit BundleRequest(std::string bundleName) : bundleName_(std::move(bundleName)) {}

    const std::string& bundleName() const { return bundleName_; }
    bool done() const { return done_; }
    /// The opened bundle; null while not done or when opening failed.
    const std::shared_ptr<AssetSource>& bundle() const { return bundle_; }
    /// Why the bundle could not be opened; empty when it was.
    const std::string& error() const { return error_; }

    void Complete(std::shared_ptr<AssetSource> bundle) {
        bundle_ = std::move(bundle);
        done_ = true;
    }
    void Fail(std::string reason) {
        error_ = std::move(reason);
        done_ = true;
    }

private:
    std::string bundleName_;
    std::shared_ptr<AssetSource> bundle_;
    std::string error_;
    bool done_ = false;
};

/// Where bundles are opened from: the download cache, a folder of built archives, or the
/// unpacked source folders while developing.
class BundleLibrary {
public:
    virtual ~BundleLibrary() = default;
    /// Starts opening the bundle `name`. A bundle stays open once opened: asking again gives
    /// the same bundle.
    virtual std::shared_ptr<BundleRequest> Open(const std::string& name) = 0;
};

}  // namespace engine
