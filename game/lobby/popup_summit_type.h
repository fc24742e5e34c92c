#pragma once

namespace Gravewick {

/// The button layout a popup window shows. The windows' templates own the layouts; the game
/// asks for Type_2 on confirmations that spend a currency and Type_1 everywhere else.
enum class PopupSummitType { Type_1 = 0, Type_2 = 1 };

}  // namespace Gravewick
