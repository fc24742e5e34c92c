/*
 * Turns "bundle:path" text into an AssetRef and rejects paths with empty or ".." parts. Resolve
 * completes relative text with the base's bundle and folder, then goes through Parse, so both
 * routes meet the same check.
 */
#include "engine/core/asset_ref.h"

#include <stdexcept>
#include <vector>

namespace engine {

// A bundle-relative path must stay inside its bundle.
static bool SafeRelativePath(std::string_view p) {
    if (p.empty() || p.front() == '/' || p.find('\\') != std::string_view::npos)
        return false;
    size_t start = 0;
    // Using <= gives a trailing slash one more pass: for "a/" start becomes 2, the part is empty
    // and the path is refused.
    while (start <= p.size()) {
        size_t slash = p.find('/', start);
        std::string_view part =
            p.substr(start, slash == std::string_view::npos ? p.npos : slash - start);
        if (part == ".." || part.empty())
            return false;
        if (slash == std::string_view::npos)
            break;
        start = slash + 1;
    }
    return true;
}

AssetRef AssetRef::Parse(std::string_view text) {
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0)
        throw std::invalid_argument("asset reference \"" + std::string(text) +
                                    "\" must be written bundle:path");
    AssetRef r{std::string(text.substr(0, colon)), std::string(text.substr(colon + 1))};
    if (!SafeRelativePath(r.path))
        throw std::invalid_argument("asset reference \"" + std::string(text) +
                                    "\" has a path that leaves its bundle");
    return r;
}

AssetRef AssetRef::Resolve(const AssetRef& base, std::string_view text) {
    if (text.find(':') != std::string_view::npos)
        return Parse(text);
    std::string folder = base.path;
    size_t slash = folder.rfind('/');
    folder = slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
    // With base "game:prefabs/x.json", "art/a.png" becomes "game:prefabs/art/a.png"; a ".." is
    // refused rather than folded.
    return Parse(base.bundle + ":" + folder + std::string(text));
}

}  // namespace engine
