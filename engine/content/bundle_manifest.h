#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/util/json_fields.h"

namespace engine {

/// One bundle of a platform's manifest.
struct BundleManifestEntry {
    std::string name;       ///< bundle name, also its file name in the platform folder
    std::string version;    ///< lower-case hexadecimal SHA-256 of the archive
    std::int64_t size = 0;  ///< archive size in bytes

    static constexpr auto Fields() {
        using R = BundleManifestEntry;
        return std::tuple{Field{"name", &R::name}, Field{"version", &R::version},
                          Field{"size", &R::size}};
    }
};

/// The manifest of one platform folder (OUT/<platform>/manifest.json): every bundle with the
/// version and size a cache checks against.
struct BundleManifest {
    static constexpr const char* kFileName = "manifest.json";

    std::string platform;
    std::vector<BundleManifestEntry> bundles;  ///< in download order

    static constexpr auto Fields() {
        using R = BundleManifest;
        return std::tuple{Field{"platform", &R::platform}, Field{"bundles", &R::bundles}};
    }

    const BundleManifestEntry* Find(std::string_view name) const;
    /// Compact JSON text, the same bytes for the same manifest.
    std::string ToText() const;
    /// Throws JsonMappingError naming the wrong value.
    static BundleManifest Parse(std::string_view text);
};

/// The platform folder name of the running platform ("Linux").
std::string_view CurrentPlatformName();

}  // namespace engine
