#pragma once

#include <filesystem>

namespace Gravewick {

/// The content of an installed program: <folder of the executable>/../share/gravewick when
/// that folder exists, else empty (a program run from its build folder). An installed program
/// never falls back to the source tree it was built from.
std::filesystem::path InstalledContentDir();

/// The packed bundles under a content folder (<content>/bundles, holding
/// <platform>/manifest.json), else empty.
std::filesystem::path PackedBundlesDir(const std::filesystem::path& contentDir);

}  // namespace Gravewick
