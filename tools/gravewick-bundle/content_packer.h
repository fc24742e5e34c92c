#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/content/bundle_manifest.h"

/// The bundle names in download order; each is a folder of assets/bundles/.
inline constexpr const char* kBundleNames[] = {"splash",   "scenario",  "lobby", "audio",
                                               "costuome", "character", "game",  "stage"};

struct PackOptions {
    std::string platform = "Linux";
    /// Also check that the content has every locale, sound and effect key the game's code asks
    /// for, and that rows refer to rows of other tables that exist.
    bool checkGameRules = true;
    /// Program that rasterises SVG pictures.
    std::string svgRasterizer = "rsvg-convert";
};

/// Everything wrong with the content, one line per problem.
class PackError : public std::runtime_error {
public:
    explicit PackError(std::vector<std::string> problems);
    const std::vector<std::string>& problems() const { return problems_; }

private:
    std::vector<std::string> problems_;
};

/// Packs the content folder `source` (builtin/ and bundles/<name>/) into one archive per
/// bundle under `out`/<platform>/ and writes the manifest there. SVG pictures become PNG,
/// "*.sound.json" recipes become WAV, tables and templates are checked. Nothing is written
/// when the content has a problem: PackError lists them all.
///
/// A bundle whose inputs are those of the last pack into `out` (its files, this tool's
/// program, the rasteriser; digests in `out`/.inputs-<platform>.json) keeps its archive, which
/// holds the very bytes a new pack would write. `packed`, when given, receives how many
/// archives were written anew.
engine::BundleManifest PackContent(const std::filesystem::path& source,
                                   const std::filesystem::path& out,
                                   const PackOptions& options = {});
engine::BundleManifest PackContent(const std::filesystem::path& source,
                                   const std::filesystem::path& out, const PackOptions& options,
                                   int* packed);
