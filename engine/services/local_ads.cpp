/*
 * Simulates rewarded ads with a timed queue and a clip player. Loads, clip results and the
 * service's own start all become queued closures, which Poll runs once their time has come, so no
 * event fires inside the call that caused it. Ads hold the queue weakly: once the service is gone,
 * their calls do nothing and late clip results are dropped.
 */
#include "engine/services/local_ads.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"

namespace engine {

// The list stays sorted, which lets Poll look only at its front. With entries due at 1, 2 and 3, a
// new one due at 2 goes between 2 and 3.
void LocalAds::Queue::Later(double seconds, std::function<void()> run) {
    // By due time; events due together keep the order they happened in.
    const double at = Time::unscaledTime() + seconds;
    const auto after = std::upper_bound(due.begin(), due.end(), at,
                                        [](double t, const Due& d) { return t < d.at; });
    due.insert(after, {at, std::move(run)});
}

// Goes from idle to loading to loaded to shown. A failed load returns to idle and may be tried
// again; a shown ad cannot be loaded or shown a second time. It must be owned by a shared_ptr,
// since Show calls shared_from_this.
class LocalAds::Ad : public RewardedAd, public std::enable_shared_from_this<Ad> {
public:
    Ad(std::string unit, const LocalAdsSettings& settings, AdPlayer* player,
       std::weak_ptr<Queue> queue)
        : unit_(std::move(unit)), settings_(settings), player_(player), queue_(std::move(queue)) {}

    void LoadAd(const AdRequest&) override {
        auto queue = queue_.lock();
        if (!queue || loading_ || loaded_)
            return;
        loading_ = true;
        // Weak, so a pending load does not keep an abandoned ad alive; its answer is then skipped.
        std::weak_ptr<Ad> self = weak_from_this();
        queue->Later(settings_.loadSeconds, [self] {
            auto ad = self.lock();
            if (!ad)
                return;
            ad->loading_ = false;
            std::string error;
            if (ad->settings_.failLoads)
                error = "no fill";
            else if (ad->unit_.empty())
                error = "no ad unit";
            TraceEvent("ad_loaded", {{"unit", ad->unit_}, {"ok", error.empty()}});
            if (!error.empty()) {
                LogInfo("ads: the rewarded ad did not load: " + error);
                if (ad->events.failedToLoad)
                    ad->events.failedToLoad(error);
                return;
            }
            ad->loaded_ = true;
            if (ad->events.loaded)
                ad->events.loaded();
        });
    }

    bool IsLoaded() const override { return loaded_ && !shown_; }

    void Show() override {
        auto queue = queue_.lock();
        if (!queue || !IsLoaded() || !player_)
            return;
        // Never reset, so IsLoaded stays false from here and a second Show returns early.
        shown_ = true;
        auto self = shared_from_this();  // kept by the clip until it closes
        // Queued before Play, because a player may report `closed` from inside Play when its clip
        // cannot be shown. `opening` still arrives first.
        queue->Later(0, [self] {
            TraceEvent("ad_opening", {{"unit", self->unit_}});
            if (self->events.opening)
                self->events.opening();
        });
        std::weak_ptr<Queue> weakQueue = queue;
        // The handlers keep the ad alive even if the game drops it during the clip. They hold the
        // queue weakly, so they do not extend its life beyond the service.
        player_->Play(settings_.clipSeconds,
                      {[self, weakQueue] {
                           if (auto q = weakQueue.lock())
                               q->Later(0, [self] {
                                   TraceEvent("ad_reward", {{"unit", self->unit_}});
                                   if (self->events.userEarnedReward)
                                       self->events.userEarnedReward({"Reward", 1});
                               });
                       },
                       [self, weakQueue] {
                           if (auto q = weakQueue.lock())
                               q->Later(0, [self] {
                                   TraceEvent("ad_closed", {{"unit", self->unit_}});
                                   if (self->events.closed)
                                       self->events.closed();
                               });
                       }});
    }

private:
    std::string unit_;
    LocalAdsSettings settings_;
    // Owned by the service. Show touches it only after locking the queue, which the service also
    // owns.
    AdPlayer* player_;
    std::weak_ptr<Queue> queue_;
    bool loading_ = false, loaded_ = false, shown_ = false;
};

LocalAds::LocalAds(LocalAdsSettings settings, std::unique_ptr<AdPlayer> player)
    : settings_(settings), player_(std::move(player)) {}

LocalAds::~LocalAds() = default;

void LocalAds::Initialize(std::function<void()> onComplete) {
    // Capturing `this` works because only this object's Poll runs the queue.
    queue_->Later(0, [this, onComplete = std::move(onComplete)] {
        initialized_ = true;
        if (onComplete)
            onComplete();
    });
}

std::shared_ptr<RewardedAd> LocalAds::CreateRewardedAd(const std::string& adUnit) {
    return std::make_shared<Ad>(adUnit, settings_, player_.get(), queue_);
}

void LocalAds::Poll() {
    // Ticked first, so a countdown that ends in this frame has its reward delivered by the loop
    // below in the same Poll.
    if (player_)
        player_->Tick();
    const double now = Time::unscaledTime();
    while (!queue_->due.empty() && queue_->due.front().at <= now) {
        // Taken out before it runs, because the callback may call Later and insert into the deque,
        // which invalidates references to its elements.
        auto run = std::move(queue_->due.front().run);
        queue_->due.pop_front();
        run();
    }
}

}  // namespace engine
