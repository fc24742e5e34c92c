// Any bytes as a bundle archive: refused whole, or every entry stays inside its bundle and
// reads or is refused with a BundleError.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/content/bundle_entry_name.h"
#include "engine/content/zip_bundle_source.h"
#include "engine/core/asset_ref.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::shared_ptr<engine::ZipBundleSource> bundle;
    try {
        bundle = engine::ZipBundleSource::OpenBytes(
            std::string(reinterpret_cast<const char*>(data), size), "fuzz", "input");
    } catch (const engine::BundleError&) {
        return 0;
    }
    for (const std::string& name : bundle->EntryNames()) {
        if (!engine::UnsafeEntryNameReason(name).empty())
            std::abort();  // an entry that leaves its folder got through
        try {
            (void)bundle->TryRead(engine::AssetRef{"fuzz", name});
        } catch (const engine::BundleError&) {
            // A damaged entry is refused when read: the allowed outcome.
        }
    }
    return 0;
}
