#pragma once

#include <string>

#include "engine/ui/binding/command.h"
#include "engine/ui/binding/context.h"
#include "engine/ui/binding/property.h"

namespace Gravewick::Contexts::Lobby {

/// The lobby's top bar: fish with its recharge countdown, jewels and the mail badge.
class TopInterfaceContext : public engine::Context {
public:
    /// Reads the seconds to the next fish from the player record; the lobby's countdown
    /// takes over from there.
    TopInterfaceContext();

    /// Seconds left to the next fish from the player record's FishDrop, not limited below.
    static int SecondsToNextFish();
    /// "m:ss" for the countdown; nothing below 0 is shown.
    static std::string CountdownText(int seconds);

    engine::Property<int> MaxFish{this, "MaxFish", 10};
    engine::Property<int> Fish{this, "Fish", 0};
    engine::Property<int> FishCharingCount{this, "FishCharingCount", 0};
    /// FishCharingCount as minutes and seconds; empty while the fish are full.
    engine::Property<std::string> FishCharingText{this, "FishCharingText"};
    /// "Fish/MaxFish".
    engine::Property<std::string> FishText{this, "FishText"};
    engine::Property<int> Jewel{this, "Jewel", 0};
    engine::Property<bool> Alarm{this, "Alarm", false};

    /// The top bar's start: fish (reading may recharge), jewels, the mail badge.
    void ReadPlayer();

    /// Each plays "Ui_Click" and opens its panel; the mailbox lists the mail record first.
    void OnBuyFish();
    void OnBuyJewel();
    void OnMail();
    void OnOption();

private:
    void Refresh();

    engine::Connection countShown_;
    engine::Connection fishShown_;

    engine::Command OnBuyFish_{this, "OnBuyFish", [this] { OnBuyFish(); }};
    engine::Command OnBuyJewel_{this, "OnBuyJewel", [this] { OnBuyJewel(); }};
    engine::Command OnMail_{this, "OnMail", [this] { OnMail(); }};
    engine::Command OnOption_{this, "OnOption", [this] { OnOption(); }};
};

}  // namespace Gravewick::Contexts::Lobby
