#include "game/lobby/contexts/top_interface_context.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "game/collection/shop_view.h"
#include "game/content/sound_manager.h"
#include "game/lobby/ui_navigation.h"
#include "game/lobby/ui_view.h"
#include "game/rewards/mail_view.h"
#include "game/save/player_manager.h"
#include "game/save/save_clock.h"

using namespace Gravewick::Save;

namespace Gravewick::Contexts::Lobby {

TopInterfaceContext::TopInterfaceContext() {
    FishCharingCount = SecondsToNextFish();
    // The texts follow their numbers, whoever writes them.
    countShown_ = FishCharingCount.changed.Connect([this](const int&) { Refresh(); });
    fishShown_ = Fish.changed.Connect([this](const int&) { Refresh(); });
    Refresh();
}

int TopInterfaceContext::SecondsToNextFish() {
    const auto drop = PlayerManager::Instance().PlayerData().FishDrop;
    const double elapsed = static_cast<double>(Save::UtcNow().UtcTicks() - drop.UtcTicks()) /
                           engine::DateTime::kTicksPerSecond;
    const double left =
        PlayerManager::kFishRechargeSeconds - std::ceil(static_cast<float>(elapsed));
    // A fresh record's drop (the calendar's start) or one far ahead (a clock set back) would
    // not fit an int; overdue reads as -1, and callers treat anything below 1 as due.
    return static_cast<int>(
        std::clamp(left, -1.0, static_cast<double>(std::numeric_limits<int>::max())));
}

std::string TopInterfaceContext::CountdownText(int seconds) {
    if (seconds < 0)
        seconds = 0;
    char text[16];
    std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
    return text;
}

void TopInterfaceContext::ReadPlayer() {
    PlayerManager& player = PlayerManager::Instance();
    Fish = player.Fish();
    Jewel = player.Jewel();
    const auto mail = player.MailData();
    Alarm = mail.MailItems && !mail.MailItems->empty();
    Refresh();
}

void TopInterfaceContext::Refresh() {
    FishText = std::to_string(Fish.Get()) + "/" + std::to_string(MaxFish.Get());
    FishCharingText = Fish.Get() < MaxFish.Get() ? CountdownText(FishCharingCount) : "";
}

namespace {

void OpenShop(Gravewick::Contexts::ShopType page) {
    SoundManager::PlayEffect("Ui_Click");
    UIView* view = UINavigation::Instance().Push("Shop");
    if (!view)
        return;
    if (auto* shop = dynamic_cast<ShopView*>(view))
        shop->SetUp(page);
    view->Show();
}

}  // namespace

void TopInterfaceContext::OnBuyFish() {
    OpenShop(Gravewick::Contexts::ShopType::Fish);
}
void TopInterfaceContext::OnBuyJewel() {
    OpenShop(Gravewick::Contexts::ShopType::Jewel);
}
void TopInterfaceContext::OnMail() {
    SoundManager::PlayEffect("Ui_Click");
    UIView* view = UINavigation::Instance().Push("Mail");
    if (!view)
        return;
    // The list is the mail record as it is now; mail arriving later waits for the next opening.
    if (auto* mail = dynamic_cast<MailView*>(view))
        mail->Setup(PlayerManager::Instance().MailData().MailItems);
    view->Show();
}
void TopInterfaceContext::OnOption() {
    UINavigation::Instance().Open("Option");
}

}  // namespace Gravewick::Contexts::Lobby
