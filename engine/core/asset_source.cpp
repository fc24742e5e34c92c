/*
 * Finds an asset's bytes in a content folder or in a list of sources. An empty optional from
 * TryRead means the asset is not here and lets the caller try elsewhere; Read turns that answer
 * into an AssetError.
 */
#include "engine/core/asset_source.h"

#include <fstream>
#include <sstream>

namespace engine {

std::optional<std::string> ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream s;
    // An empty file sets only the output stream's failbit, so it comes back as an empty string,
    // not as missing.
    s << in.rdbuf();
    if (in.bad())
        return std::nullopt;
    return std::move(s).str();
}

std::string AssetSource::Read(const AssetRef& ref) {
    if (auto bytes = TryRead(ref))
        return std::move(*bytes);
    throw AssetError("asset " + ref.ToString() + " not found in " + Describe());
}

std::filesystem::path FolderAssetSource::PathOf(const AssetRef& ref) const {
    if (ref.bundle == "builtin")
        return root_ / "builtin" / ref.path;
    return root_ / "bundles" / ref.bundle / ref.path;
}

std::optional<std::string> FolderAssetSource::TryRead(const AssetRef& ref) {
    if (auto bytes = ReadFileBytes(PathOf(ref)))
        return bytes;
    // The bundle tool packs a picture drawn as "x.svg" as "x.png"; a content folder read
    // directly answers for the packed name with the drawing itself.
    if (ref.path.ends_with(".png")) {
        // "art/a.png" is retried as "art/a.svg"; the change is made in a copy because `ref`
        // belongs to the caller.
        AssetRef source = ref;
        source.path.replace(source.path.size() - 4, 4, ".svg");
        return ReadFileBytes(PathOf(source));
    }
    return std::nullopt;
}

std::string FolderAssetSource::Describe() const {
    return "folder " + root_.string();
}

std::optional<std::string> LayeredAssetSource::TryRead(const AssetRef& ref) {
    // The first source that holds the asset wins, so the order of Add decides; an exception from
    // one ends the search.
    for (auto& s : sources_)
        if (auto bytes = s->TryRead(ref))
            return bytes;
    return std::nullopt;
}

std::string LayeredAssetSource::Describe() const {
    std::string out;
    for (auto& s : sources_)
        out += (out.empty() ? "" : ", ") + s->Describe();
    return out.empty() ? "no asset source" : out;
}

}  // namespace engine
