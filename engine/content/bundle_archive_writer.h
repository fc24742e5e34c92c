#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

/// One file of a bundle archive being written.
struct BundleEntry {
    std::string name;   ///< path inside the bundle ("art/knife.png")
    std::string bytes;  ///< contents
};

/// Writes `entries` as a zip archive at `path`, replacing any file there. The archive is the
/// same byte for byte for the same entries: entries sorted by name, one fixed timestamp, fixed
/// attributes and compression level. Throws BundleError naming the archive (and entry) on an
/// unsafe or repeated name or a write failure.
void WriteBundleArchive(const std::filesystem::path& path, std::vector<BundleEntry> entries);

}  // namespace engine
