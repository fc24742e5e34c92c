#pragma once

namespace Gravewick::Contexts::Game {

/// Whether the player has the fish that starting a stage costs (reading it may recharge);
/// when not, shows "popup.fishLack".
bool CheckStageFish();
/// Spends that fish.
void SpendStageFish();

/// Time runs again (the next scene must never start paused).
void ResumeTime();

}  // namespace Gravewick::Contexts::Game
