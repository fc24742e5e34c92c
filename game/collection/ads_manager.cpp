/*
 * Loads a rewarded ad from the platform's ad service, shows it and turns the earned reward into a
 * mail. Configure has to run before Create and before an ad is requested, on the same thread,
 * because both read the per-thread settings. The ad's callbacks re-emit its events as signals, and
 * the reward callback also draws the prize and hands the mail to PlayerManager.
 */
#include "game/collection/ads_manager.h"

#include <exception>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/services/platform_services.h"
#include "game/content/model_manager.h"
#include "game/content/random_source.h"
#include "game/save/mail_item.h"
#include "game/save/player_manager.h"
#include "game/save/save_clock.h"

namespace Gravewick {

namespace {

// These defaults apply on a thread where Configure has not run.
struct AdSettings {
    std::string adUnit = "local-rewarded";
    std::vector<std::string> testDevices;
};
// Per thread, like the Runtime whose program set them.
thread_local AdSettings gSettings;

engine::AdService& Ads() {
    return engine::Runtime::Current().Get<engine::PlatformServices>().ads();
}

}  // namespace

void AdsManager::Configure(std::string adUnit, std::vector<std::string> testDevices) {
    gSettings = {std::move(adUnit), std::move(testDevices)};
}

void AdsManager::Create() {
    engine::AdService& ads = Ads();
    ads.SetiOSAppPauseOnBackground(true);
    ads.SetRequestConfiguration(
        {engine::ChildDirectedTreatment::Unspecified, gSettings.testDevices});
    ads.Initialize({});
}

engine::AdRequest AdsManager::CreateAdRequest() const {
    engine::AdRequest request;
    request.testDevices = gSettings.testDevices;
    request.tagForChildDirectedTreatment = false;
    request.extras["color_bg"] = "9B30FF";
    return request;
}

void AdsManager::RequestAndLoadRewardedAd() {
    rewardedAd_ = Ads().CreateRewardedAd(gSettings.adUnit);
    // The ad's events come from the service on the main thread; the ad holds no reference
    // back to the manager, so a dropped ad reports nothing.
    engine::Ref<AdsManager> self = engine::MakeRef(this);
    rewardedAd_->events.loaded = [self] {
        if (AdsManager* m = self.get())
            m->OnAdLoadedEvent.Emit();
    };
    rewardedAd_->events.opening = [self] {
        if (AdsManager* m = self.get())
            m->OnAdOpeningEvent.Emit();
    };
    rewardedAd_->events.userEarnedReward = [self](const engine::Reward&) {
        if (AdsManager* m = self.get()) {
            // Listeners run before the prize is drawn, so the mailbox does not hold the new mail
            // yet when they are called.
            m->OnUserEarnedRewardEvent.Emit();
            m->RewardedAd_OnUserEarnedReward(GameRandom());
        }
    };
    // Loading starts only once the handlers are in place, so an event raised during this call
    // still finds them.
    rewardedAd_->LoadAd(CreateAdRequest());
}

void AdsManager::ShowReward() {
    if (!rewardedAd_) {
        RequestAndLoadRewardedAd();
        return;
    }
    if (!rewardedAd_->IsLoaded())
        return;
    // The member is emptied before Show runs, so a handler that asks for the next ad meanwhile
    // does not have it overwritten afterwards. The local pointer keeps the shown ad alive for the
    // length of the call.
    std::shared_ptr<engine::RewardedAd> ad = std::move(rewardedAd_);
    rewardedAd_ = nullptr;
    ad->Show();
}

void AdsManager::RewardedAd_OnUserEarnedReward(RandomSource& random) {
    const auto& table = ModelManager::Instance().AbsRewardDataContainer();
    if (!table) {
        engine::LogError("content error: no AbsRewardDataContainer; the ad's prize is lost");
        return;
    }
    try {
        const AbsRewardData& prize = table->Reward(random);
        Save::MailItem item;
        item.Title = "mailReward.adsReward";
        // The expiration is counted from the received date: a reward earned on 1 March gets 8
        // March.
        item.ReceivedDate = Save::LocalNow().Date();
        item.ExpirationDate = item.ReceivedDate.AddDays(7);
        item.ID = 0;
        item.AbsRewardToMailItem(prize);
        // Comes last, so an invalid_argument from drawing the prize or filling the item leaves the
        // mailbox as it was.
        Save::PlayerManager::Instance().AddMail(item);
    } catch (const std::invalid_argument& e) {
        engine::LogError(std::string("content error: AbsRewardDataContainer: ") + e.what() +
                         "; no mail added");
    }
}

}  // namespace Gravewick
