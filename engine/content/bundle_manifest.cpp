/*
 * Looks up bundles in a manifest and converts it to and from JSON through its field list.
 */
#include "engine/content/bundle_manifest.h"

#include "engine/util/json_record.h"

namespace engine {

// Returns a pointer into bundles, so changing that vector can invalidate it.
const BundleManifestEntry* BundleManifest::Find(std::string_view name) const {
    for (const auto& b : bundles)
        if (b.name == name)
            return &b;
    return nullptr;
}

std::string BundleManifest::ToText() const {
    return ToJsonText(*this);
}

BundleManifest BundleManifest::Parse(std::string_view text) {
    return ParseJson<BundleManifest>(text);
}

std::string_view CurrentPlatformName() {
    return "Linux";
}

}  // namespace engine
