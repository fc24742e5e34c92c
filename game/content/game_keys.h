#pragma once

#include <array>
#include <string_view>

// The locale and sound keys that the game's code asks for by name. Content must provide
// every one of them; the bundle tool checks that it does.

namespace Gravewick {

inline constexpr auto kCodeLocaleKeys = std::to_array<std::string_view>({
    "splash.click",
    "mission.character",
    "mission.timeAttack",
    "mission.gameClear",
    "mission.ballonUsed",
    "mission.knifeUsed",
    "mailReward.attendance",
    "mailReward.adsReward",
    "mailReward.fish",
    "mailReward.jewel",
    "mail.reward",
    "mail.allReward",
    "popup.confirm",
    "popup.costumeBuy",
    "popup.jewelBuySummit",
    "popup.jewelLack",
    "popup.buyComplete",
    "popup.buyFail",
    "popup.fishBuy",
    "poup.characterChange",
    "popup.characterNotEquire",
    "popup.fishLack",
    "popup.stageFail",
    "popup.review_0",
    "popup.review_0.yes",
    "popup.review_0.no",
    "popup.review_1",
    "popup.review_1.yes",
    "popup.review_1.no",
    "popup.scenario.buy",
    "popup.starBuySummit",
    "popup.starLack",
    "language",
    "languageCode",
    "좋아요",
    "싫어요",
});

/// Locale texts formatted with one value ("{0}").
inline constexpr auto kFormattedLocaleKeys = std::to_array<std::string_view>({
    "mission.character",
    "mission.timeAttack",
    "mission.ballonUsed",
    "mission.knifeUsed",
    "popup.jewelBuySummit",
    "popup.starBuySummit",
});

inline constexpr auto kCodeSoundKeys = std::to_array<std::string_view>({
    "Lobby",
    "Character",
    "Game",
    "Ui_Click",
    "Shop_purchase",
    "Sinking_Ship",
    "Throw",
    "Rise_Balloon",
    "Explosion",
    "Death_Zombie_0",
    "Death_Zombie_1",
    "Death_Grand",
    "Death_Character",
    "Win",
    "Fail_0",
    "Fail_1",
});

/// Effect names the game shows by name.
inline constexpr auto kCodeEffectKeys =
    std::to_array<std::string_view>({"LPG_Explosion", "Balloon_Explosion"});

}  // namespace Gravewick
