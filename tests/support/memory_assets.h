#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/core/asset_source.h"

/// Assets held in memory by "bundle:path", for tests that need a few templates, tables,
/// pictures or sounds.
class MemoryAssets : public engine::AssetSource {
public:
    std::map<std::string, std::string> files;

    void Put(const std::string& ref, std::string bytes) { files[ref] = std::move(bytes); }
    std::optional<std::string> TryRead(const engine::AssetRef& ref) override {
        auto it = files.find(ref.ToString());
        if (it == files.end())
            return std::nullopt;
        return it->second;
    }
    std::string Describe() const override { return "test memory assets"; }
};
