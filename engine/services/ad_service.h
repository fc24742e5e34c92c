#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// Whether requests are to be treated as directed at children.
enum class ChildDirectedTreatment { Unspecified, True, False };

/// The service-wide request settings.
struct RequestConfiguration {
    ChildDirectedTreatment childDirected = ChildDirectedTreatment::Unspecified;
    std::vector<std::string> testDeviceIds;
};

/// One ad request.
struct AdRequest {
    std::vector<std::string> testDevices;
    bool tagForChildDirectedTreatment = false;
    std::map<std::string, std::string> extras;
};

/// What the service reports with an earned reward.
struct Reward {
    std::string type;
    double amount = 0;
};

/// One rewarded video: load, then show once. Events come on the main thread.
class RewardedAd {
public:
    struct Events {
        std::function<void()> loaded;
        std::function<void(const std::string& error)> failedToLoad;
        std::function<void()> opening;
        std::function<void()> closed;
        std::function<void(const Reward&)> userEarnedReward;
    };
    virtual ~RewardedAd() = default;
    Events events;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
};

/// The platform's advertising service.
class AdService {
public:
    virtual ~AdService() = default;
    /// Pause the application on iPhones while a full-screen ad shows.
    virtual void SetiOSAppPauseOnBackground(bool pause) = 0;
    virtual void SetRequestConfiguration(const RequestConfiguration& configuration) = 0;
    /// Starts the service; `onComplete` (may be empty) when it is ready.
    virtual void Initialize(std::function<void()> onComplete) = 0;
    /// A new rewarded ad for `adUnit`, not yet loading.
    virtual std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnit) = 0;
    /// Main thread, once a frame: delivers what is due.
    virtual void Poll() = 0;
};

}  // namespace engine
