#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "engine/core/asset_source.h"

namespace engine {

/// Keeps the bytes of every asset read through it (and which ones are missing), for content
/// that does not change while the process runs: one instance serves many Runtimes, on any
/// thread, and reads each file once.
class KeptAssetSource : public AssetSource {
public:
    explicit KeptAssetSource(std::shared_ptr<AssetSource> inner) : inner_(std::move(inner)) {}
    std::optional<std::string> TryRead(const AssetRef& ref) override;
    std::string Describe() const override;

private:
    std::shared_ptr<AssetSource> inner_;
    std::mutex mutex_;
    std::map<AssetRef, std::optional<std::string>> kept_;
};

}  // namespace engine
