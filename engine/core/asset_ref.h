#pragma once

#include <string>
#include <string_view>

namespace engine {

/// Names one asset: "bundle:path" for a bundle's content, "builtin:path" for what ships
/// inside the application.
struct AssetRef {
    std::string bundle;
    std::string path;

    bool empty() const { return path.empty(); }
    std::string ToString() const { return bundle + ":" + path; }
    bool operator==(const AssetRef&) const = default;
    auto operator<=>(const AssetRef&) const = default;

    /// Parses "bundle:path". Throws std::invalid_argument naming the text when it has no
    /// bundle, no path, or a path that climbs out of its bundle ("..", absolute).
    static AssetRef Parse(std::string_view text);
    /// `path` relative to the folder of `base` ("art/a.png" next to "game:prefabs/x.json").
    static AssetRef Resolve(const AssetRef& base, std::string_view text);
};

}  // namespace engine
