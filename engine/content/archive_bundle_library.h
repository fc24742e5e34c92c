#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/content/bundle_request.h"
#include "engine/content/zip_bundle_source.h"

namespace engine {

/// Opens the archives that gravewick-bundle wrote: DIR/<bundle name>, with DIR the platform
/// folder ("build/bundles/Linux"). Opening is quick and completes at once.
class ArchiveBundleLibrary : public BundleLibrary {
public:
    explicit ArchiveBundleLibrary(std::filesystem::path folder) : folder_(std::move(folder)) {}

    std::shared_ptr<BundleRequest> Open(const std::string& name) override;

private:
    std::filesystem::path folder_;
    std::map<std::string, std::shared_ptr<ZipBundleSource>> open_;
};

/// Serves bundles from unpacked source folders ROOT/bundles/<name> (assets/ while developing);
/// a bundle is missing when its folder is.
class FolderBundleLibrary : public BundleLibrary {
public:
    explicit FolderBundleLibrary(std::filesystem::path root);

    std::shared_ptr<BundleRequest> Open(const std::string& name) override;

private:
    std::filesystem::path root_;
    std::shared_ptr<FolderAssetSource> source_;
};

}  // namespace engine
