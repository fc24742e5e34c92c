/*
 * Finds content folders by looking at the file system, with an empty path as the answer for "not
 * there". The error_code overloads keep a failed lookup from throwing.
 */
#include "app/install_layout.h"

#include <string>
#include <system_error>

#include "engine/content/bundle_manifest.h"

namespace Gravewick {

std::filesystem::path InstalledContentDir() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty())
        return {};
    // Two parents up from the file: /opt/g/bin/gravewick leads to /opt/g/share/gravewick.
    const std::filesystem::path share = exe.parent_path().parent_path() / "share" / "gravewick";
    if (!std::filesystem::is_directory(share, ec))
        return {};
    return share;
}

std::filesystem::path PackedBundlesDir(const std::filesystem::path& contentDir) {
    const std::filesystem::path dir = contentDir / "bundles";
    std::error_code ec;
    // The manifest of the current platform decides; bundles for another platform alone give an
    // empty path.
    const auto manifest =
        dir / std::string(engine::CurrentPlatformName()) / engine::BundleManifest::kFileName;
    return std::filesystem::is_regular_file(manifest, ec) ? dir : std::filesystem::path();
}

}  // namespace Gravewick
