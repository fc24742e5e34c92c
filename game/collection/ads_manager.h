#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/services/ad_service.h"
#include "engine/ui/binding/signal.h"
#include "game/content/singleton_manager.h"

namespace Gravewick {

class RandomSource;

/// Rewarded video ads: one ad loads at a time, shows on request, and a watched ad's prize
/// arrives as a mail dated by the device's local calendar.
class AdsManager : public SingletonManager<AdsManager> {
public:
    static constexpr const char* kServiceName = "AdsManager";
    ENGINE_COMPONENT(AdsManager)

    /// The ad unit and the test devices; the program sets them from its settings before the
    /// first use.
    static void Configure(std::string adUnit, std::vector<std::string> testDevices);

    engine::Signal<> OnAdLoadedEvent;
    engine::Signal<> OnAdOpeningEvent;
    engine::Signal<> OnUserEarnedRewardEvent;

    /// Configures and starts the advertising service.
    void Create() override;
    /// A new ad for the unit, loading; any earlier one is dropped.
    void RequestAndLoadRewardedAd();
    /// Shows the loaded ad and forgets it; nothing while one is loading; with none, starts
    /// loading one (shown by a later call).
    void ShowReward();
    engine::AdRequest CreateAdRequest() const;
    /// The watched ad's prize as a mail.
    void RewardedAd_OnUserEarnedReward(RandomSource& random);

    const std::shared_ptr<engine::RewardedAd>& rewardedAd() const { return rewardedAd_; }

private:
    std::shared_ptr<engine::RewardedAd> rewardedAd_;
};

}  // namespace Gravewick
