#pragma once

#include <string>

namespace engine {
class Runtime;
}

namespace Gravewick {

/// What a Runtime needs to run the game: the content it reads and where it saves.
struct RuntimeSetup {
    std::string contentDir;  ///< the source content folder (assets/)
    std::string bundlesDir;  ///< gravewick-bundle's output to play from; empty: the folder only
    std::string saveKey;
    std::string dataDir;  ///< save files
    bool headless = false;
};

/// Makes `rt` ready to run the game as the program runs it: saves, asset source (built
/// archives first, then the content folder with sounds made from their recipes), scenes by
/// name, the game's component types and the sound backend (silent when headless). Throws
/// std::runtime_error for bundle archives that cannot be used.
void PrepareRuntime(engine::Runtime& rt, const RuntimeSetup& setup);

}  // namespace Gravewick
