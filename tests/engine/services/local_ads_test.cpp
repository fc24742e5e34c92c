/*
 * Follows rewarded ads from load to close and compares the events they report, in order. A
 * scripted player stands in for the clip, so a test decides when it finishes or closes. Time moves
 * only through Seconds, which advances the runtime and then polls the service; the tests run
 * frames before they read `heard`.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/services/local_ads.h"

using namespace engine;

namespace {

constexpr double kAdsFrame = 1.0 / 30;

// Plays nothing: the test ends the clip or closes it.
class ScriptedPlayer : public AdPlayer {
public:
    // Keeps the handlers so that a test can call finished and closed itself.
    void Play(double seconds, Handlers h) override {
        played.push_back(seconds);
        handlers = std::move(h);
    }
    void Tick() override {}
    std::vector<double> played;
    Handlers handlers;
};

class LocalAdsTest : public ::testing::Test {
protected:
    explicit LocalAdsTest(bool failLoads = false) {
        auto player = std::make_unique<ScriptedPlayer>();
        // The raw pointer is taken before the move, since the service owns the player from then
        // on.
        player_ = player.get();
        LocalAdsSettings settings;
        settings.failLoads = failLoads;
        ads_ = std::make_unique<LocalAds>(settings, std::move(player));
    }
    // The callbacks capture the fixture and not the ad, so they do not keep alive an ad that a
    // test drops.
    std::shared_ptr<RewardedAd> Ad() {
        auto ad = ads_->CreateRewardedAd("unit");
        ad->events.loaded = [this] { heard.push_back("loaded"); };
        ad->events.failedToLoad = [this](const std::string& e) { heard.push_back("failed " + e); };
        ad->events.opening = [this] { heard.push_back("opening"); };
        ad->events.closed = [this] { heard.push_back("closed"); };
        ad->events.userEarnedReward = [this](const Reward&) { heard.push_back("reward"); };
        return ad;
    }
    void Seconds(double s) {
        // Adding 0.5 rounds to whole frames, so a quotient just under 3 for 0.1 s still runs
        // three. The clock moves before Poll, which then sees the new time.
        for (int i = 0; i < static_cast<int>(s / kAdsFrame + 0.5); ++i) {
            rt.Frame(kAdsFrame);
            ads_->Poll();
        }
    }

    Runtime rt;
    ScriptedPlayer* player_ = nullptr;
    std::unique_ptr<LocalAds> ads_;
    std::vector<std::string> heard;
};

TEST_F(LocalAdsTest, AnAdLoadsAfterAShortDelayAndShowsOnce) {
    auto ad = Ad();
    ad->LoadAd({});
    ad->Show();  // not loaded yet
    // Still loading after one second and ready after two, so the delay lies between them.
    Seconds(1);
    EXPECT_FALSE(ad->IsLoaded());
    Seconds(1);
    EXPECT_TRUE(ad->IsLoaded());
    ad->Show();
    // One load pays for one showing, so this second call must not reach the player.
    ad->Show();
    EXPECT_EQ(player_->played.size(), 1u);
    EXPECT_FALSE(ad->IsLoaded());
    Seconds(0.1);
    EXPECT_EQ(heard, (std::vector<std::string>{"loaded", "opening"}));
}

TEST_F(LocalAdsTest, WatchingToTheEndEarnsTheRewardAndClosingEarlyEarnsNothing) {
    for (bool toTheEnd : {true, false}) {
        SCOPED_TRACE(toTheEnd ? "watched" : "closed early");
        heard.clear();
        auto ad = Ad();
        ad->LoadAd({});
        Seconds(2);
        ad->Show();
        ad.reset();  // the clip keeps its ad
        if (toTheEnd)
            player_->handlers.finished();
        // Closing comes in both cases; only a finished call before it earns the reward.
        player_->handlers.closed();
        Seconds(0.1);
        std::vector<std::string> expected = {"loaded", "opening"};
        if (toTheEnd)
            expected.push_back("reward");
        expected.push_back("closed");
        EXPECT_EQ(heard, expected);
    }
}

class FailingAdsTest : public LocalAdsTest {
protected:
    FailingAdsTest() : LocalAdsTest(true) {}
};

TEST_F(FailingAdsTest, ASettingMakesEveryLoadFail) {
    auto ad = Ad();
    ad->LoadAd({});
    // Longer than the two seconds in which a load succeeds elsewhere, so the failure has had time
    // to arrive.
    Seconds(3);
    EXPECT_FALSE(ad->IsLoaded());
    ad->Show();
    EXPECT_TRUE(player_->played.empty());
    EXPECT_EQ(heard, std::vector<std::string>{"failed no fill"});
}

TEST_F(LocalAdsTest, ADroppedAdReportsNothing) {
    auto ad = Ad();
    ad->LoadAd({});
    // Dropped while the load is still under way, so even "loaded" must not be heard.
    ad.reset();
    Seconds(2);
    EXPECT_TRUE(heard.empty());
}

}  // namespace
