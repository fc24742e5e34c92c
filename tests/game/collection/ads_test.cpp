/*
 * Takes AdsManager through loading, showing and rewarding an ad, and checks the events it raises,
 * the "Ad" holder on screen and the mail that carries the prize. A load starts by direct request
 * or by a show with no ad ready, and a later show plays what was loaded. The reward draws from the
 * prize table set in the fixture with the run's generator, so seeding that generator fixes the
 * prizes. Some tests call the reward handler directly, to skip the waiting.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "game/collection/ads_manager.h"
#include "game/content/abs_reward_data.h"
#include "game/content/random_source.h"
#include "game/lobby/contexts/world_context.h"
#include "tests/game/collection/shop_fixture.h"

using namespace Gravewick;
using Gravewick::Save::MailItem;

namespace {

class AdsTest : public shop_test::ShopTest {
protected:
    AdsTest() {
        auto prizes = std::make_shared<AbsRewardDataContainer>();
        // The last number is a weight: 90 against 10 gives five fish in nine draws of ten and one
        // jewel in the tenth, which the split test below relies on.
        prizes->ListItem = {{{}, AbsRewardType::Fish, 5, 90}, {{}, AbsRewardType::Jewel, 1, 10}};
        ModelManager::Instance().SetAbsRewardDataContainer(prizes);
    }
    void Listen() {
        AdsManager& ads = AdsManager::Instance();
        loaded_ = ads.OnAdLoadedEvent.Connect([this] { heard.push_back("loaded"); });
        opening_ = ads.OnAdOpeningEvent.Connect([this] { heard.push_back("opening"); });
        earned_ = ads.OnUserEarnedRewardEvent.Connect([this] { heard.push_back("earned"); });
    }
    std::vector<MailItem> Mails() {
        return player().MailData().MailItems.value_or(std::vector<MailItem>{});
    }

    // Declared before the connections, so it is destroyed after them: their handlers push into it.
    std::vector<std::string> heard;
    engine::Connection loaded_, opening_, earned_;
};

TEST_F(AdsTest, ShowWithNoAdStartsALoadAndALaterShowPlaysIt) {
    UseAds();
    Listen();
    AdsManager& ads = AdsManager::Instance();
    ads.ShowReward();
    ASSERT_NE(ads.rewardedAd(), nullptr);
    ads.ShowReward();  // still loading: nothing
    ads.ShowReward();
    // The load takes more than one second and at most two: nothing is heard after this step, and
    // "loaded" has come after the next.
    Seconds(1);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(Holder("Ad"), nullptr);
    Seconds(1);
    EXPECT_EQ(heard, std::vector<std::string>{"loaded"});
    ads.ShowReward();
    EXPECT_EQ(ads.rewardedAd(), nullptr);  // forgotten once shown
    Frames(1);
    EXPECT_NE(Holder("Ad"), nullptr);
    EXPECT_EQ(heard, (std::vector<std::string>{"loaded", "opening"}));
}

TEST_F(AdsTest, WatchingToTheEndMailsThePrizeAndClosingEarlyGivesNothing) {
    UseAds();
    Listen();
    AdsManager& ads = AdsManager::Instance();
    // The early close must go first. Mails add up over both rounds, so the expected counts are 0
    // and then 1.
    for (bool watched : {false, true}) {
        SCOPED_TRACE(watched ? "watched" : "closed early");
        heard.clear();
        ads.RequestAndLoadRewardedAd();
        Seconds(2);
        ads.ShowReward();
        Seconds(watched ? 6 : 2);
        Press("Ad", "OnClose");
        Frames(2);
        EXPECT_EQ(Holder("Ad"), nullptr);
        std::vector<std::string> expected = {"loaded", "opening"};
        if (watched)
            expected.push_back("earned");
        EXPECT_EQ(heard, expected);
        EXPECT_EQ(Mails().size(), watched ? 1u : 0u);
    }
}

TEST_F(AdsTest, ALoadThatFailsNeverShowsAnAd) {
    UseAds(/*failLoads=*/true);
    Listen();
    AdsManager& ads = AdsManager::Instance();
    ads.RequestAndLoadRewardedAd();
    // Three seconds outlast the two that a successful load needs in the tests above, so silence
    // here means a failed load and not one still under way.
    Seconds(3);
    ads.ShowReward();
    Seconds(1);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(Holder("Ad"), nullptr);
}

TEST_F(AdsTest, NineOfTenPrizesAreFiveFishFromTheRunsSeededGenerator) {
    // Every watched ad draws its prize from the run's generator; a mail is a save write, so
    // the split is counted over the draws and a few watched ads show what the mails hold.
    const AbsRewardDataContainer& prizes = *ModelManager::Instance().AbsRewardDataContainer();
    rt().random().Seed(20261225);
    int fish = 0;
    for (int i = 0; i < 5000; ++i)
        fish += prizes.Reward(GameRandom()).AbsRewardType == AbsRewardType::Fish;
    // 5000 draws at 90 in 100 give 4500. The standard deviation is about 21, so a margin of 120
    // lets chance through but not a wrong weight.
    EXPECT_NEAR(fish, 4500, 120);

    rt().random().Seed(3);
    for (int i = 0; i < 30; ++i)
        AdsManager::Instance().RewardedAd_OnUserEarnedReward(GameRandom());
    std::map<std::string, int> kinds;
    for (const MailItem& m : Mails())
        ++kinds[m.Icon.value_or("") + " x" + std::to_string(m.Count) + " " +
                (m.MailItemType == Save::MailItemType::Fish ? "fish" : "jewel")];
    // The two expected kinds adding up to 30 proves that no mail has another mix of icon, count
    // and type. A kind that was never drawn reads as 0.
    EXPECT_EQ(kinds["Fish_0 x5 fish"] + kinds["Jewel_0 x1 jewel"], 30);
    EXPECT_GE(kinds["Fish_0 x5 fish"], 21);

    // The same seed draws the same prizes.
    std::vector<int> first, second;
    // The counts are enough to tell the prizes apart, 5 for fish and 1 for a jewel.
    for (std::vector<int>* draws : {&first, &second}) {
        rt().random().Seed(7);
        for (int i = 0; i < 50; ++i)
            draws->push_back(
                ModelManager::Instance().AbsRewardDataContainer()->Reward(GameRandom()).Count);
    }
    EXPECT_EQ(first, second);
}

TEST_F(AdsTest, APrizeWatchedOnTheLastDayOfTheYearExpiresAWeekLaterAtLocalMidnight) {
    struct Case {
        int offsetMinutes;
        int hour;  // local
        const char* received;
        const char* expires;
    };
    // The UTC date differs from the local one in the last two cases: 00:30 at +09:00 is 15:30 UTC
    // on 30 December, and 20:30 at -05:00 is 01:30 UTC on 1 January. Dates taken from UTC would
    // fail there.
    const std::vector<Case> cases = {
        {540, 23, "2026-12-31T00:00:00+09:00", "2027-01-07T00:00:00+09:00"},
        {540, 0, "2026-12-31T00:00:00+09:00", "2027-01-07T00:00:00+09:00"},
        {-300, 20, "2026-12-31T00:00:00-05:00", "2027-01-07T00:00:00-05:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.received);
        const int64_t local = engine::Clock::TicksFromDate(2026, 12, 31, c.hour, 30, 0);
        // Pin takes UTC ticks, so the offset is taken off the local time: 23:30 at 540 minutes
        // becomes 14:30 UTC, while -300 adds five hours.
        rt().clock().Pin(local - int64_t{c.offsetMinutes} * 60 * engine::Clock::kTicksPerSecond,
                         c.offsetMinutes);
        AdsManager::Instance().RewardedAd_OnUserEarnedReward(GameRandom());
        // The cases share one mailbox, and the newest mail is at its end.
        const MailItem mail = Mails().back();
        EXPECT_EQ(mail.Title.value_or(""), "mailReward.adsReward");
        EXPECT_EQ(mail.ReceivedDate.ToString(), c.received);
        EXPECT_EQ(mail.ExpirationDate.ToString(), c.expires);
    }
}

TEST_F(AdsTest, AnEmptyPrizeTableAddsNoMail) {
    ModelManager::Instance().SetAbsRewardDataContainer(std::make_shared<AbsRewardDataContainer>());
    AdsManager::Instance().RewardedAd_OnUserEarnedReward(GameRandom());
    EXPECT_TRUE(Mails().empty());
}

TEST_F(AdsTest, TheWorldMapHearsTheAdLoadAndOpenUntilTheLobbyGoes) {
    UseAds();
    OpenShopLobby();
    Contexts::Lobby::WorldContext& world = *LobbyMasterView::TryInstance()->World();
    std::vector<std::string> boat;
    auto shown = world.OnAdsLoaded.Connect([&] { boat.push_back("shown"); });
    auto hidden = world.OnAdsOpened.Connect([&] { boat.push_back("hidden"); });
    AdsManager::Instance().RequestAndLoadRewardedAd();
    Seconds(2);
    world.OnAdsLoad();  // the boat's tap
    Frames(2);
    EXPECT_EQ(boat, (std::vector<std::string>{"shown", "hidden"}));
    Press("Ad", "OnClose");
    // Both test handlers stay connected to the world, so a count still at 2 after another load
    // shows that the detached world no longer passes on the manager's events.
    world.Detach();
    AdsManager::Instance().RequestAndLoadRewardedAd();
    Seconds(2);
    EXPECT_EQ(boat.size(), 2u);
}

}  // namespace
