#pragma once

#include <string>

namespace engine {
class Runtime;
}

namespace Gravewick {

/// What a Runtime needs to run the game: the content it reads and where it saves.
struct RuntimeSetup {
    std::string contentDir;  ///< the source content folder (assets/)
    std::string saveKey;
    std::string dataDir;          ///< save files
    std::string language = "ko";  ///< a new player's interface language
};

/// Makes `rt` ready to run the game as the program runs it: saves, the asset source (the
/// content folder, with sounds made from their recipes), scenes by name and the game's
/// component types. The window, the sound, the clock, the random numbers and
/// bundle delivery are left to the caller.
void PrepareRuntime(engine::Runtime& rt, const RuntimeSetup& setup);

}  // namespace Gravewick
