// A soak: the stages of the stage table entered, played with a throw and left, one after the
// other in one process, as a long session plays them. Memory must stay flat (resident memory
// after the loop against after a warm-up pass over every stage, which fills the caches) and
// no file descriptor may be left open. GRAVEWICK_SOAK_STAGES sets the number of stages
// (scripts/soak runs 500); GRAVEWICK_SOAK_REPORT names a file that gets the figures as JSON.
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "engine/core/template.h"
#include "stage_play_fixture.h"
#include "tests/support/soak_figures.h"

using namespace Gravewick;

using stage_play_test::StagePlayTest;

namespace {

using StageSoakTest = StagePlayTest;

int SoakStages() {
    const char* text = std::getenv("GRAVEWICK_SOAK_STAGES");
    return text ? std::atoi(text) : 24;
}

using soak::Figures;
using soak::kSanitized;
using soak::Now;

TEST_F(StageSoakTest, StagesEnteredPlayedAndLeftInALoopKeepMemoryAndDescriptorsFlat) {
    const int total = SoakStages();
    const int stages = static_cast<int>(ModelManager::Instance().StageDataContainer()->Count());
    const auto empty = engine::Template::Parse("soak:empty", R"({"name":"Empty","objects":[]})");
    const int warmUp = std::min(total, stages);
    Figures start{};
    int thrown = 0;
    for (int i = 0; i < total; ++i) {
        GameManager& game = EnterPlaying(i % stages, i % 2 == 0);
        Frames(10);
        if (game.gameState() == GameManager::GameState::Game) {
            Drag(Pixel(900, 500), Pixel(610, 632), 8);
            ++thrown;
        }
        Seconds(3);
        rt.scenes().LoadScene(*empty);
        Frames(2);
        silent->ClearEvents();
        if (i + 1 == warmUp)
            start = Now();
    }
    const Figures end = Now();
    EXPECT_EQ(Trace("stage_entered").size(), static_cast<size_t>(total));
    EXPECT_GT(thrown, total / 2);
    EXPECT_LE(end.fds, start.fds) << "file descriptors left open";
    // Flat: what the loop after the warm-up adds stays within allocator noise, not a growth
    // per stage.
    EXPECT_LE(end.heapKiB, start.heapKiB + start.heapKiB / 50 + 1024)
        << "the heap grew from " << start.heapKiB << " KiB to " << end.heapKiB << " KiB";
    if (!kSanitized) {
        EXPECT_LE(end.rssKiB, start.rssKiB + start.rssKiB / 10 + 16 * 1024)
            << "resident memory grew from " << start.rssKiB << " KiB to " << end.rssKiB << " KiB";
    }
    std::printf(
        "soak: %d stages (%d thrown at), heap %ld -> %ld KiB, RSS %ld -> %ld KiB, "
        "peak %ld -> %ld KiB, descriptors %d -> %d%s\n",
        total, thrown, start.heapKiB, end.heapKiB, start.rssKiB, end.rssKiB, start.peakKiB,
        end.peakKiB, start.fds, end.fds,
        kSanitized ? " (AddressSanitizer: RSS holds its quarantine)" : "");
    if (const char* report = std::getenv("GRAVEWICK_SOAK_REPORT")) {
        std::ofstream(report, std::ios::app)
            << "{\"stages\":" << total << ",\"warmUpStages\":" << warmUp
            << ",\"rssStartKiB\":" << start.rssKiB << ",\"rssEndKiB\":" << end.rssKiB
            << ",\"peakStartKiB\":" << start.peakKiB << ",\"peakEndKiB\":" << end.peakKiB
            << ",\"heapStartKiB\":" << start.heapKiB << ",\"heapEndKiB\":" << end.heapKiB
            << ",\"sanitized\":" << (kSanitized ? "true" : "false") << ",\"fdsStart\":" << start.fds
            << ",\"fdsEnd\":" << end.fds << "}\n";
    }
}

}  // namespace
