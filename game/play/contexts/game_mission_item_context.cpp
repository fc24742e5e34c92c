/*
 * Keeps a mission line's tint in step with its success flag by copying one of the two tint
 * properties into `Color`.
 */
#include "game/play/contexts/game_mission_item_context.h"

namespace Gravewick::Contexts::Game {

GameMissionItemContext::GameMissionItemContext(std::string mission) {
    Mission = std::move(mission);
    successWatch_ = Success.changed.Connect(
        [this](const bool& success) { Color = success ? UnlockColor.Get() : LockColor.Get(); });
}

}  // namespace Gravewick::Contexts::Game
