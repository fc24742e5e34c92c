/*
 * Resolves bundle names to asset sources, from zip archives or from unpacked folders. Both
 * libraries complete or fail the request before returning it, and both refuse a name with a slash
 * because it becomes part of a path.
 */
#include "engine/content/archive_bundle_library.h"

#include "engine/content/bundle_entry_name.h"

namespace engine {

std::shared_ptr<BundleRequest> ArchiveBundleLibrary::Open(const std::string& name) {
    auto request = std::make_shared<BundleRequest>(name);
    if (auto it = open_.find(name); it != open_.end()) {
        request->Complete(it->second);
        return request;
    }
    if (const std::string why = UnsafeEntryNameReason(name);
        !why.empty() || name.find('/') != std::string::npos) {
        request->Fail("\"" + name + "\" is not a bundle name");
        return request;
    }
    try {
        auto bundle = ZipBundleSource::Open(folder_ / name, name);
        // Only a bundle that opened is kept, so a failed name is tried again next time.
        open_.emplace(name, bundle);
        request->Complete(std::move(bundle));
    } catch (const BundleError& e) {
        request->Fail(e.what());
    }
    return request;
}

// source_ reads root_, since the parameter has been moved from by then.
FolderBundleLibrary::FolderBundleLibrary(std::filesystem::path root)
    : root_(std::move(root)), source_(std::make_shared<FolderAssetSource>(root_)) {}

// Each bundle found gets the same source, which covers the whole root.
std::shared_ptr<BundleRequest> FolderBundleLibrary::Open(const std::string& name) {
    auto request = std::make_shared<BundleRequest>(name);
    // With an error code, an unreadable path counts as missing instead of throwing.
    std::error_code ec;
    if (!UnsafeEntryNameReason(name).empty() || name.find('/') != std::string::npos)
        request->Fail("\"" + name + "\" is not a bundle name");
    else if (!std::filesystem::is_directory(root_ / "bundles" / name, ec))
        request->Fail("bundle \"" + name + "\" not found: no folder " +
                      (root_ / "bundles" / name).string());
    else
        request->Complete(source_);
    return request;
}

}  // namespace engine
