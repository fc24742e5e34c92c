// A real stage of the stage table played headless from entry to clear with scripted drags,
// judged from the trace and the save files, as the program plays it.
#include <string>
#include <vector>

#include "engine/core/input_script.h"
#include "stage_play_fixture.h"

using namespace Gravewick;
using namespace Gravewick::Save;

using stage_play_test::StagePlayTest;

namespace {

// Stage 1 (walker on the ground, brute on a crate): the tutorial page, a lob onto the crate,
// a flat throw at the walker. Pixels from the top-left, as in a screenshot.
constexpr const char* kClearStageOne = R"(
5 tap 960 540
25 drag 900 500 610 632 8
65 drag 900 500 520 560 8
)";

using StagePlayScriptTest = StagePlayTest;

}  // namespace

TEST_F(StagePlayScriptTest, ScriptedThrowsClearStageOneAndTheSavesHoldTheResult) {
    const auto script = engine::InputScript::Parse(kClearStageOne, "stage 1 script");
    GameManager& game = Enter(1);
    ASSERT_TRUE(game.gameMasterContext->Tutorial.Get()->Show);
    for (int frame = 1; frame <= 200 && game.gameState() == GameManager::GameState::Game; ++frame) {
        script.Feed(frame, rt.input());
        rt.Frame(stage_play_test::kFrame);
    }
    EXPECT_EQ(Trace("projectile_thrown").size(), 2u);
    EXPECT_EQ(Trace("entity_died").size(), 2u);
    const auto cleared = Trace("stage_cleared");
    ASSERT_EQ(cleared.size(), 1u);
    EXPECT_EQ(cleared[0]["stage"], 1);
    EXPECT_EQ(cleared[0]["stars"], 3);  // a clear, two knives of four, with the angler
    const auto states = Trace("game_state");
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0]["state"], "Clear");

    PlayerManager& player = PlayerManager::Instance();
    EXPECT_EQ(player.Stage(), 2);
    EXPECT_EQ(player.ValuesSave().TutorialCount, 2);
    EXPECT_EQ(player.GetStars(1), 3);
    EXPECT_EQ(Screen(game).Knife.Get(), 2);
}

TEST_F(StagePlayScriptTest, AStageLeftAloneFailsWhenItsTimeRunsOut) {
    GameManager& game = EnterPlaying(1);
    game.SetGameTime(1);
    Seconds(1.5);
    EXPECT_EQ(game.gameState(), GameManager::GameState::Fail);
    const auto states = Trace("game_state");
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0]["state"], "Fail");
    EXPECT_EQ(PlayerManager::Instance().Stage(), 0);
    EXPECT_EQ(PlayerManager::Instance().GetStars(1), 0);
}

// The same stage, input, date and seed, played in fresh scenes of one Runtime after other
// plays, leave the same trace byte for byte: nothing of an earlier play steers a later one.
TEST_F(StagePlayScriptTest, StageOnePlaysTheSameInEveryFreshSceneOfOneRuntime) {
    const auto script = engine::InputScript::Parse(kClearStageOne, "stage 1 script");
    rt.random().Seed(3);
    std::vector<std::string> traces;
    for (int play = 0; play < 3; ++play) {
        // Something else before, as a player would: the play must not notice.
        Enter(2);
        engine::Time::SetTimeScale(0.5);
        Frames(7 + play);
        rt.clock().Pin(save_test::T0().Ticks(), 0, /*followFrames=*/true);
        PlayerManager::Instance().WriteNewPlayer();
        const auto path = folder.path() / ("play-" + std::to_string(play) + ".jsonl");
        rt.trace().Open(path.string());
        GameManager& game = Enter(1);
        for (int frame = 1; frame <= 300; ++frame) {
            script.Feed(frame, rt.input());
            rt.Frame(stage_play_test::kFrame);
        }
        EXPECT_EQ(game.gameState(), GameManager::GameState::Clear) << "play " << play;
        rt.trace().Close();
        traces.push_back(save_test::ReadText(path).value_or(""));
    }
    ASSERT_NE(traces[0].find("stage_cleared"), std::string::npos);
    EXPECT_EQ(traces[1], traces[0]);
    EXPECT_EQ(traces[2], traces[0]);
}
