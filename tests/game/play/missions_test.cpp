// Judging a clear's missions, and the stars that stay won across clears.
#include <string>
#include <vector>

#include "game/content/mission_data.h"
#include "game/play/clear_view.h"
#include "game/play/mission_judge.h"
#include "game/stage/zombie.h"
#include "stage_play_fixture.h"

using namespace Gravewick;
using namespace Gravewick::Save;

using stage_play_test::StagePlayTest;

namespace {

// One mission judged on one set of facts. The name is printed when the check fails.
struct CheckCase {
    const char* name;
    MissionType type;
    int value;
    ClearFacts facts;
    bool achieved;
};

}  // namespace

// Throws are counted as allowed minus left and may equal the limit: 5 − 3 = 2 meets a limit of 2,
// and 5 − 2 = 3 breaks it. Seconds are compared unrounded, so 29.99 fails 30. A kind outside the
// enum is not achieved.
TEST(MissionCheck, JudgesEachKindOnTheFactsOfTheClear) {
    // character, seconds left, knives allowed and left, balloons allowed and left
    const std::vector<CheckCase> cases{
        {"time attack with exactly the seconds left",
         MissionType::TimeAttack,
         30,
         {0, 30.f, 0, 0, 0, 0},
         true},
        {"time attack a hundredth short",
         MissionType::TimeAttack,
         30,
         {0, 29.99f, 0, 0, 0, 0},
         false},
        {"two of five knives thrown", MissionType::KnifeUsed, 2, {0, 0, 5, 3, 0, 0}, true},
        {"three of five knives thrown", MissionType::KnifeUsed, 2, {0, 0, 5, 2, 0, 0}, false},
        {"one balloon thrown", MissionType::BallonUsed, 1, {0, 0, 0, 0, 2, 1}, true},
        {"two balloons thrown", MissionType::BallonUsed, 1, {0, 0, 0, 0, 2, 0}, false},
        {"with the nurse", MissionType::Character, 2, {2, 0, 0, 0, 0, 0}, true},
        {"with another character", MissionType::Character, 2, {0, 0, 0, 0, 0, 0}, false},
        {"a clear", MissionType::GameClear, 0, {}, true},
        {"an unknown kind", static_cast<MissionType>(9), 0, {}, false},
    };
    for (const CheckCase& c : cases)
        EXPECT_EQ(MissionCheck(c.type, c.value, c.facts), c.achieved) << c.name;
}

TEST(MissionCheck, AnEarlierSuccessStaysAchievedAndResultsReplaceTheirStage) {
    MissionData row;
    row.MissionType_0 = MissionType::GameClear;
    row.MissionType_1 = MissionType::KnifeUsed;
    row.MssionValue_1 = 0;
    row.MissionType_2 = MissionType::TimeAttack;
    row.MssionValue_2 = 50;
    // Two of three knives are thrown against a limit of 1, and 10 s are left where 50 are asked,
    // so only the plain clear succeeds on these facts.
    const ClearFacts facts{0, 10.f, 3, 1, 0, 0};
    EXPECT_EQ(JudgeMissions(row, facts, nullptr), (std::array<bool, 3>{true, false, false}));
    Gravewick::Save::StageClear earlier;
    // Old and new results are joined by "or": the earlier third star survives a failed time, and
    // the earlier false in first place does not take away the new success.
    earlier.Mission = std::vector<bool>{false, false, true};
    EXPECT_EQ(JudgeMissions(row, facts, &earlier), (std::array<bool, 3>{true, false, true}));
    Gravewick::Save::StageClear shortList;
    // A stored list may be shorter than the three missions. Entries it lacks count as not
    // achieved.
    shortList.Mission = std::vector<bool>{false};
    EXPECT_EQ(JudgeMissions(row, facts, &shortList), (std::array<bool, 3>{true, false, false}));

    Gravewick::Save::StageSaveData record;
    Gravewick::Save::StageClear a, b, a2;
    a.StageID = 4;
    b.StageID = 7;
    a2.StageID = 4;
    a2.Mission = std::vector<bool>{true, true, true};
    RecordStageClear(record, a);
    RecordStageClear(record, b);
    // A second clear of stage 4 takes the place of the first, so the list keeps two entries in
    // their old order, with stage 7 still at index 1.
    RecordStageClear(record, a2);
    ASSERT_EQ(record.StageClears->size(), 2u);
    EXPECT_EQ((*record.StageClears)[0], a2);
    // The pointer leads into the record's own list, so it should not be kept across another
    // RecordStageClear, which may move the elements.
    EXPECT_EQ(FindStageClear(record, 7), &(*record.StageClears)[1]);
    EXPECT_EQ(FindStageClear(record, 5), nullptr);
}

namespace {

using MissionClearTest = StagePlayTest;

}  // namespace

TEST_F(MissionClearTest, StarsAccumulateAcrossClearsAndAreRecordedThroughThePlayer) {
    // Stage 0: clear it; use at most one knife (of three); keep 40 s on the clock.
    struct Play {
        int knivesLeft;
        float secondsLeft;
        std::vector<bool> stored;
    };
    // The first play throws two knives and runs short of time, so it earns just the clear. The
    // second throws none and adds the knife star. The third throws two again but has 55 s left,
    // and keeps the star won before.
    const std::vector<Play> plays{
        {1, 30, {true, false, false}},
        {3, 30, {true, true, false}},
        {1, 55, {true, true, true}},
    };
    PlayerManager& player = PlayerManager::Instance();
    EXPECT_EQ(player.GetStars(0), 0);
    for (const Play& p : plays) {
        SCOPED_TRACE(p.secondsLeft);
        // Each play enters the stage afresh, while the player's record carries over from the last
        // one.
        GameManager& game = EnterPlaying(0, false);
        Screen(game).Knife = p.knivesLeft;
        game.SetGameTime(p.secondsLeft + 2);  // the clear is judged after its 2 s wait
        for (auto& z : game.zombies)
            z->Death();
        // Slightly longer than the 2 s wait, so the result is already recorded when it is read.
        Seconds(2.2);
        ASSERT_EQ(game.gameState(), GameManager::GameState::Clear);
        const auto record = player.StageSaveData();
        ASSERT_TRUE(record.StageClears);
        // Three clears of the same stage still leave a single entry.
        ASSERT_EQ(record.StageClears->size(), 1u);
        const auto& clear = record.StageClears->front();
        EXPECT_EQ(clear.StageID, 0);
        EXPECT_TRUE(clear.Clear);
        EXPECT_EQ(clear.Mission, p.stored);
        int stars = 0;
        for (size_t i = 0; i < p.stored.size(); ++i) {
            // The items on show carry the joined result and not this play's alone: in the third
            // play the knife mission shows success although two knives were thrown.
            EXPECT_EQ(game.gameMasterContext->GameMissionItems[i]->Success.Get(), p.stored[i]);
            stars += p.stored[i];
        }
        EXPECT_EQ(player.GetStars(0), stars);
        if (ClearView* view = rt.scenes().FindObjectOfType<ClearView>(true)) {
            EXPECT_EQ(view->Star, stars);
        }
        // Clearing stage 0 again does not move the player's progress beyond stage 1.
        EXPECT_EQ(player.Stage(), 1);
    }
}

TEST_F(MissionClearTest, AStageWithoutAMissionRowRecordsNoResultButStillUnlocks) {
    // A copy of a real stage gives a playable map under an ID that the mission table does not
    // know.
    StageData row = *ModelManager::Instance().StageDataContainer()->FindById(3);
    row.ID = 60;  // past the sixty stages, so no mission row names it
    ASSERT_EQ(ModelManager::Instance().MissionDataContainer()->FindByStage(60), nullptr);
    PlayerManager::Instance().SetStageData(&row);
    PlayerManager::Instance().FirstGame = false;
    rt.scenes().LoadScene("Game");
    rt.Frame(stage_play_test::kFrame);
    GameManager& game = GameManager::Instance();
    for (auto& z : game.zombies)
        z->Death();
    Seconds(2.2);
    ASSERT_EQ(game.gameState(), GameManager::GameState::Clear);
    const auto record = PlayerManager::Instance().StageSaveData();
    // Both a list that was never created and an empty one count as no result.
    EXPECT_TRUE(!record.StageClears || record.StageClears->empty());
    EXPECT_EQ(PlayerManager::Instance().GetStars(60), 0);
    // Progress moves to the cleared ID plus one, 60 + 1, even though no mission was judged.
    EXPECT_EQ(PlayerManager::Instance().Stage(), 61);
}
