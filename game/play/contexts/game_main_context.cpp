/*
 * Keeps the clock text in step with GameTime and turns both projectile buttons into a stored
 * choice followed by a signal.
 */
#include "game/play/contexts/game_main_context.h"

#include <cmath>
#include <cstdio>

#include "game/content/character_skin_data.h"

namespace Gravewick::Contexts::Game {

namespace {

std::string ClockText(float seconds) {
    // Rounding up shows 0:00 only when time is out: 0.2 gives 0:01, 59.5 gives 1:00.
    const int whole = seconds > 0 ? static_cast<int>(std::ceil(seconds)) : 0;
    char text[16];
    std::snprintf(text, sizeof text, "%d:%02d", whole / 60, whole % 60);
    return text;
}

}  // namespace

GameMainContext::GameMainContext(const CharacterSkinData* skin) {
    if (skin) {
        KnifeIcon = skin->KnifeIcon;
        BalloonIcon = skin->BalloonIcon;
    }
    timeWatch_ = GameTime.changed.Connect([this](const float& t) { TimeText = ClockText(t); });
}

void GameMainContext::OnKnife() {
    Choose(ProjectileTypes::Knife);
}

void GameMainContext::OnBalloon() {
    Choose(ProjectileTypes::Balloon);
}

void GameMainContext::Choose(ProjectileTypes type) {
    // Stored before the signal, so listeners that read ProjectileType find the new choice.
    ProjectileType = type;
    OnProjectileTypeChange.Emit(type);
}

}  // namespace Gravewick::Contexts::Game
