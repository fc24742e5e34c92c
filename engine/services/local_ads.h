#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "engine/services/ad_player.h"
#include "engine/services/ad_service.h"

namespace engine {

/// How the desktop advertising service behaves.
struct LocalAdsSettings {
    double loadSeconds = 1.5;  ///< real time from a load to its answer
    double clipSeconds = 5;    ///< length of the clip, the countdown before the reward
    bool failLoads = false;    ///< every load fails (for tests)
};

/// The desktop advertising service: rewarded ads load after a short real-time delay and show
/// as a clip the player watches or closes. Every event is delivered from Poll, on the main
/// thread, in the order it happened.
class LocalAds : public AdService {
public:
    LocalAds(LocalAdsSettings settings, std::unique_ptr<AdPlayer> player);
    ~LocalAds() override;

    void SetiOSAppPauseOnBackground(bool pause) override { pauseOnIos_ = pause; }
    void SetRequestConfiguration(const RequestConfiguration& c) override { configuration_ = c; }
    void Initialize(std::function<void()> onComplete) override;
    std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnit) override;
    void Poll() override;

    const RequestConfiguration& configuration() const { return configuration_; }
    bool initialized() const { return initialized_; }

    /// The queue the ads post their events to (shared so an ad outliving the service is
    /// harmless).
    struct Queue {
        struct Due {
            double at;
            std::function<void()> run;
        };
        std::deque<Due> due;
        void Later(double seconds, std::function<void()> run);
    };

private:
    class Ad;

    LocalAdsSettings settings_;
    std::unique_ptr<AdPlayer> player_;
    std::shared_ptr<Queue> queue_ = std::make_shared<Queue>();
    RequestConfiguration configuration_;
    bool pauseOnIos_ = false;
    bool initialized_ = false;
};

}  // namespace engine
