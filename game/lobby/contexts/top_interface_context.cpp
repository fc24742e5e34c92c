#include "game/lobby/contexts/top_interface_context.h"

#include <cmath>
#include <cstdio>

#include "game/content/sound_manager.h"
#include "game/lobby/ui_navigation.h"
#include "game/lobby/ui_view.h"
#include "game/save/player_manager.h"
#include "game/save/save_clock.h"

using namespace Gravewick::Save;

namespace Gravewick::Contexts::Lobby {

namespace {

void OpenPanel(const char* name) {
    SoundManager::PlayEffect("Ui_Click");
    if (UIView* view = UINavigation::Instance().Push(name))
        view->Show();
}

}  // namespace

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
    return PlayerManager::kFishRechargeSeconds -
           static_cast<int>(std::ceil(static_cast<float>(elapsed)));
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

void TopInterfaceContext::OnBuyFish() {
    OpenPanel("Shop");
}
void TopInterfaceContext::OnBuyJewel() {
    OpenPanel("Shop");
}
void TopInterfaceContext::OnMail() {
    OpenPanel("Mail");
}
void TopInterfaceContext::OnOption() {
    OpenPanel("Option");
}

}  // namespace Gravewick::Contexts::Lobby
