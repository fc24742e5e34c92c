// Any text as a bundle manifest: a manifest whose text reads back the same, or the mapping
// error.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/content/bundle_manifest.h"
#include "engine/util/json_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::BundleManifest manifest;
    try {
        manifest = engine::BundleManifest::Parse(text);
    } catch (const engine::JsonMappingError&) {
        return 0;
    }
    std::string written;
    try {
        written = manifest.ToText();
    } catch (const engine::JsonMappingError&) {
        return 0;  // text the writer refuses (not UTF-8 inside a string) is refused, not lost
    }
    if (engine::BundleManifest::Parse(written).ToText() != written)
        std::abort();
    return 0;
}
