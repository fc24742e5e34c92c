#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/bundle_error.h"
#include "engine/core/asset_source.h"

struct zip;  // libzip's archive

namespace engine {

/// One bundle archive (a zip file) opened for reading: "name:path" reads the entry `path`.
/// Every entry name is checked when the archive is opened; one that would leave the bundle
/// refuses the whole archive. Main thread only.
class ZipBundleSource : public AssetSource {
public:
    ~ZipBundleSource() override;
    ZipBundleSource(const ZipBundleSource&) = delete;
    ZipBundleSource& operator=(const ZipBundleSource&) = delete;

    /// Opens `archive` as the bundle `bundleName`. Throws BundleError naming the archive (and
    /// the entry) when it cannot be opened, is not a zip archive, or holds an unsafe name.
    static std::shared_ptr<ZipBundleSource> Open(const std::filesystem::path& archive,
                                                 std::string bundleName);
    /// The same for an archive held in memory; `origin` names it in messages.
    static std::shared_ptr<ZipBundleSource> OpenBytes(std::string bytes, std::string bundleName,
                                                      const std::string& origin);

    /// An entry that claims more is refused when read.
    static constexpr std::uint64_t kMaxEntryBytes = 256u << 20;

    const std::string& bundleName() const { return bundleName_; }
    /// The file entries' names, sorted.
    std::vector<std::string> EntryNames() const;
    bool Contains(const std::string& path) const { return entries_.count(path) > 0; }

    /// Throws BundleError when a present entry cannot be read (a damaged archive).
    std::optional<std::string> TryRead(const AssetRef& ref) override;
    std::string Describe() const override;

private:
    struct Archive;
    static std::shared_ptr<ZipBundleSource> Adopt(::zip* zip, const std::filesystem::path& path,
                                                  std::string bundleName,
                                                  std::shared_ptr<const std::string> bytes);
    ZipBundleSource(std::unique_ptr<Archive> archive, std::filesystem::path path,
                    std::string bundleName);

    std::unique_ptr<Archive> archive_;
    std::filesystem::path path_;
    std::string bundleName_;
    std::map<std::string, std::uint64_t> entries_;  ///< file name → entry index
};

}  // namespace engine
