#pragma once

#include <array>

#include "engine/util/enum_names.h"

namespace Gravewick::Contexts::Game {

/// The game screen's state: which panel shows and whether the stage is being played.
enum class GameState { Clear = 0, Fail = 1, Game = 2, Pause = 3 };

constexpr auto EnumNames(GameState) {
    return std::to_array<engine::EnumName<GameState>>({{GameState::Clear, "Clear"},
                                                       {GameState::Fail, "Fail"},
                                                       {GameState::Game, "Game"},
                                                       {GameState::Pause, "Pause"}});
}

}  // namespace Gravewick::Contexts::Game
