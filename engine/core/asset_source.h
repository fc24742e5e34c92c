#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/asset_ref.h"

namespace engine {

/// Missing or unreadable content; the message names the asset and where it was looked for.
class AssetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Where assets come from: a folder while developing, bundle archives when playing.
class AssetSource {
public:
    virtual ~AssetSource() = default;
    /// The asset's bytes, or nothing when this source does not hold it.
    virtual std::optional<std::string> TryRead(const AssetRef& ref) = 0;
    /// Where this source looks, for error messages.
    virtual std::string Describe() const = 0;

    /// The asset's bytes; throws AssetError when missing.
    std::string Read(const AssetRef& ref);
};

/// Reads "builtin:x" from ROOT/builtin/x and "b:x" from ROOT/bundles/b/x. A picture "x.png"
/// that is only there as its drawing "x.svg" is read from the drawing, as the bundle tool
/// would have packed it.
class FolderAssetSource : public AssetSource {
public:
    explicit FolderAssetSource(std::filesystem::path root) : root_(std::move(root)) {}
    std::optional<std::string> TryRead(const AssetRef& ref) override;
    std::string Describe() const override;
    std::filesystem::path PathOf(const AssetRef& ref) const;

private:
    std::filesystem::path root_;
};

/// Tries several sources in order (the built-in folder, then opened bundles).
class LayeredAssetSource : public AssetSource {
public:
    void Add(std::shared_ptr<AssetSource> source) { sources_.push_back(std::move(source)); }
    std::optional<std::string> TryRead(const AssetRef& ref) override;
    std::string Describe() const override;

private:
    std::vector<std::shared_ptr<AssetSource>> sources_;
};

/// Reads a whole file; nothing when it cannot be opened.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& path);

}  // namespace engine
