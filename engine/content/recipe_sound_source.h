#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/asset_source.h"

namespace engine {

/// Serves the unpacked content folder as the packed bundles would: a sound "x.wav" that is
/// there only as its recipe "x.sound.json" is synthesised on first read (and kept), so a run
/// from assets/ hears the same sounds as a run from the bundles. Everything else is read from
/// the wrapped source unchanged.
class RecipeSoundSource : public AssetSource {
public:
    explicit RecipeSoundSource(std::shared_ptr<AssetSource> inner) : inner_(std::move(inner)) {}

    /// Throws AssetError naming the recipe when it is malformed.
    std::optional<std::string> TryRead(const AssetRef& ref) override;
    std::string Describe() const override;

private:
    std::shared_ptr<AssetSource> inner_;
    std::map<AssetRef, std::string> made_;
};

}  // namespace engine
