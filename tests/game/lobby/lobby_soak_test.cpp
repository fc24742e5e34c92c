// A soak of the lobby left open: the real lobby scene with its fish countdown on real time,
// the clock following the frames as with --now, for 40 simulated minutes (six hours in
// scripts/soak: GRAVEWICK_LOBBY_SOAK_MINUTES). The frames are 0.2 s long, the longest that
// owes exactly ten fixed steps, so hours pass quickly and every step still runs. The fish are
// spent at the start down to 8 (full again after 20 minutes), at minute 30 all of them, from
// a drop long past, and again every two hours after that (a full recharge takes 100 minutes);
// at every whole minute the fish on the record and on the top bar and the countdown are what the
// recharge rule gives: a fish for every whole 600 s since the drop that now is strictly later
// than, up to 10, nothing kept beyond that. Memory and descriptors must stay flat.
// GRAVEWICK_SOAK_REPORT names a file that gets the figures as JSON.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "game/lobby/lobby_master_view.h"
#include "tests/game/play/stage_play_fixture.h"
#include "tests/support/soak_figures.h"

namespace {

using LobbySoakTest = stage_play_test::StagePlayTest;
using Gravewick::Contexts::Lobby::TopInterfaceContext;
using Gravewick::Save::PlayerManager;

int SoakMinutes() {
    const char* text = std::getenv("GRAVEWICK_LOBBY_SOAK_MINUTES");
    return text ? std::atoi(text) : 40;
}

constexpr double kStep = 0.2;
constexpr int kFramesPerMinute = 300;
constexpr int kFirstCycleMinutes = 30;
constexpr int kCycleMinutes = 120;
constexpr int kPeriodSeconds = PlayerManager::kFishRechargeSeconds;
constexpr int kCap = PlayerManager::kFishCap;

TEST_F(LobbySoakTest, HoursOfTheFishCountdownGiveTheRulesFishWithFlatMemoryAndDescriptors) {
    const int minutes = SoakMinutes();
    ASSERT_GT(minutes, 1);
    rt.clock().Pin(save_test::T0().Ticks(), 0, /*followFrames=*/true);
    PlayerManager& player = PlayerManager::Instance();
    rt.scenes().LoadScene("Lobby");
    rt.Frame(kStep);
    LobbyMasterView* lobby = LobbyMasterView::TryInstance();
    ASSERT_NE(lobby, nullptr);
    ASSERT_EQ(player.PlayerData().Fish, kCap) << "a new player starts full";
    EXPECT_FALSE(lobby->counting());

    soak::Figures start{};
    int first = 0;
    int wrong = 0;
    for (int minute = 0; minute < minutes; ++minute) {
        const bool firstCycle = minute < kFirstCycleMinutes;
        const int cycleMinute = firstCycle ? minute : (minute - kFirstCycleMinutes) % kCycleMinutes;
        if (cycleMinute == 0) {
            ASSERT_EQ(player.PlayerData().Fish, kCap) << "minute " << minute;
            first = firstCycle ? 8 : 0;
            player.SetFish(first);  // from a full count, so the drop is now
        }
        for (int f = 0; f < kFramesPerMinute; ++f)
            rt.Frame(kStep);
        if (minute == 0)
            start = soak::Now();

        // s seconds after the spend: the periods strictly before s, as many as fit.
        const int s = (cycleMinute + 1) * 60;
        const int gained =
            std::min(kCap - first, std::max(0, (s + kPeriodSeconds - 1) / kPeriodSeconds - 1));
        const int fish = first + gained;
        TopInterfaceContext* top = lobby->TopInterface();
        ASSERT_NE(top, nullptr);
        const int shownCount = top->FishCharingCount.Get();
        const bool right = player.PlayerData().Fish == fish && top->Fish.Get() == fish &&
                           top->FishText.Get() == std::to_string(fish) + "/10" &&
                           lobby->counting() == (fish < kCap) &&
                           (fish == kCap ? top->FishCharingText.Get().empty()
                                         : shownCount == kPeriodSeconds * (gained + 1) - s &&
                                               top->FishCharingText.Get() ==
                                                   TopInterfaceContext::CountdownText(shownCount));
        if (!right && ++wrong <= 5)
            ADD_FAILURE() << "minute " << minute + 1 << ": expected " << fish
                          << " fish, the next in " << kPeriodSeconds * (gained + 1) - s
                          << " s; the record has " << player.PlayerData().Fish << ", the top bar "
                          << top->FishText.Get() << " and \"" << top->FishCharingText.Get()
                          << "\" (" << shownCount << "), counting: " << lobby->counting();
    }
    const soak::Figures end = soak::Now();
    EXPECT_EQ(wrong, 0);
    EXPECT_LE(end.fds, start.fds) << "file descriptors left open";
    EXPECT_LE(end.heapKiB, start.heapKiB + start.heapKiB / 50 + 1024)
        << "the heap grew from " << start.heapKiB << " KiB to " << end.heapKiB << " KiB";
    if (!soak::kSanitized) {
        EXPECT_LE(end.rssKiB, start.rssKiB + start.rssKiB / 10 + 16 * 1024)
            << "resident memory grew from " << start.rssKiB << " KiB to " << end.rssKiB << " KiB";
    }
    std::printf(
        "lobby soak: %d simulated minutes in %lld frames, fish %d at the end, heap %ld -> %ld "
        "KiB, RSS %ld -> %ld KiB, peak %ld -> %ld KiB, descriptors %d -> %d%s\n",
        minutes, static_cast<long long>(rt.time().frameCount), player.PlayerData().Fish,
        start.heapKiB, end.heapKiB, start.rssKiB, end.rssKiB, start.peakKiB, end.peakKiB, start.fds,
        end.fds, soak::kSanitized ? " (AddressSanitizer: RSS holds its quarantine)" : "");
    if (const char* report = std::getenv("GRAVEWICK_SOAK_REPORT")) {
        std::ofstream(report, std::ios::app)
            << "{\"lobbyMinutes\":" << minutes << ",\"rssStartKiB\":" << start.rssKiB
            << ",\"rssEndKiB\":" << end.rssKiB << ",\"peakStartKiB\":" << start.peakKiB
            << ",\"peakEndKiB\":" << end.peakKiB << ",\"heapStartKiB\":" << start.heapKiB
            << ",\"heapEndKiB\":" << end.heapKiB
            << ",\"sanitized\":" << (soak::kSanitized ? "true" : "false")
            << ",\"fdsStart\":" << start.fds << ",\"fdsEnd\":" << end.fds << "}\n";
    }
}

}  // namespace
