#pragma once

#include <memory>
#include <string>

#include "engine/core/asset_source.h"

/// An asset source whose reads are kept for the whole process and shared by every trial's
/// Runtime: the content does not change during a solve, and reading the tables, templates
/// and scenes from disk again cost each trial as much as a good part of its play.
class SharedAssets : public engine::AssetSource {
public:
    /// The one cache over the content folder `contentDir` (the first call decides the folder).
    static std::shared_ptr<SharedAssets> Over(const std::string& contentDir);

    explicit SharedAssets(std::shared_ptr<engine::AssetSource> source);
    std::optional<std::string> TryRead(const engine::AssetRef& ref) override;
    std::string Describe() const override;

private:
    struct Kept;
    std::shared_ptr<engine::AssetSource> source_;
    std::shared_ptr<Kept> kept_;
};
