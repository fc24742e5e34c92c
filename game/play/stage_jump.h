#pragma once

#include <functional>
#include <optional>
#include <string>

namespace Gravewick {

/// A development shortcut into one stage, past the loading screen and the lobby: a stage of
/// the stage table by ID, or a stage map file from disk (stage authoring).
struct StageJump {
    std::optional<int> stage;
    std::string mapPath;  ///< wins over `stage` when set
    /// With neither set: the player's furthest unlocked stage (the program's default start
    /// until the loading screen and the lobby exist).
    bool continuePlay = false;
};

/// Loads the game's tables, makes the stage the player manager's chosen stage and opens the
/// scene "Game", whose controller builds it. When the stage cannot be shown (tables missing,
/// no such stage, an unreadable file, or a map that breaks the format's rules) nothing of it
/// is built and `refused` is called once with a message naming the map and the entry.
void StartStageJump(StageJump jump, std::function<void(const std::string& why)> refused);

}  // namespace Gravewick
