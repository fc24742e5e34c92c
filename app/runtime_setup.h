#pragma once

#include <memory>
#include <string>

namespace engine {
class AssetSource;
class Runtime;
}  // namespace engine

namespace Gravewick {

/// What a Runtime needs to run the game: the content it reads and where it saves.
struct RuntimeSetup {
    std::string contentDir;  ///< the source content folder (assets/)
    std::string saveKey;
    std::string dataDir;          ///< save files
    std::string language = "ko";  ///< a new player's interface language
    /// The content source to use instead of a new one over contentDir, so that many Runtimes
    /// can share what one has read (the solver's trials).
    std::shared_ptr<engine::AssetSource> content;
};

/// Makes `rt` ready to run the game as the program runs it: saves, the asset source (the
/// content folder, with sounds made from their recipes), scenes by name and the game's
/// component types. The window, the sound, the clock, the random numbers and
/// bundle delivery are left to the caller.
void PrepareRuntime(engine::Runtime& rt, const RuntimeSetup& setup);

}  // namespace Gravewick
