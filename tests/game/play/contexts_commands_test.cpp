/*
 * Runs the commands of the play, pause, fail and clear screens and checks what they leave behind:
 * the screen's state, the time scale, the fish, the chosen stage and the scene that follows. Many
 * commands are found by name, as a bound button would do it, and others are called directly. A
 * command that may not go ahead must leave the player in the current scene, which here is called
 * Test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/time.h"
#include "engine/ui/binding/command.h"
#include "tests/game/play/contexts_fixture.h"

using namespace Gravewick;

namespace {

using Gravewick::Contexts::Game::GameState;
using Gravewick::Contexts::Game::ProjectileTypes;

class ContextCommandsTest : public contexts_test::ContextsTest {};

TEST_F(ContextCommandsTest, PauseStopsTimeOnlyWhilePlayingAndResumeStartsIt) {
    auto screen = Screen();
    // Through the bound commands, as the buttons run them.
    screen->FindCommand("OnPause")->Invoke();
    EXPECT_EQ(screen->GameState.Get(), GameState::Pause);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    screen->OnPause();  // already paused: stays so
    EXPECT_EQ(screen->GameState.Get(), GameState::Pause);
    screen->FindCommand("OnUnpause")->Invoke();
    EXPECT_EQ(screen->GameState.Get(), GameState::Game);
    EXPECT_EQ(engine::Time::timeScale(), 1);

    // Both end states are set directly. Neither pausing nor unpausing may replace them, or the end
    // panel would give way to a running game.
    for (GameState final : {GameState::Clear, GameState::Fail}) {
        screen->GameState = final;
        screen->OnPause();
        EXPECT_EQ(screen->GameState.Get(), final) << "the end panels cannot be paused";
        EXPECT_EQ(engine::Time::timeScale(), 1);
        screen->OnUnpause();
        EXPECT_EQ(screen->GameState.Get(), final);
    }
    // The play screen's own pause command is there for its button and does nothing.
    screen->GameState = GameState::Game;
    screen->GameMain.Get()->FindCommand("OnPause")->Invoke();
    EXPECT_EQ(screen->GameState.Get(), GameState::Game);
}

TEST_F(ContextCommandsTest, ExitRunsTimeAndGoesToTheLobbyForFree) {
    auto screen = Screen();
    // Paused first, so that time stands still and the exit has to start it again; otherwise the
    // next scene would open frozen.
    screen->OnPause();
    screen->FindCommand("OnGameExit")->Invoke();
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_EQ(SceneAfterChange(), "Lobby");
    EXPECT_EQ(player().Fish(), 10);
}

TEST_F(ContextCommandsTest, ReplaySpendsAFishAndReloadsWithoutTheEntryStory) {
    auto screen = Screen();
    // Set to true so that the replay has something to clear; a false flag would pass without
    // proof.
    player().FirstGame = true;
    screen->OnPause();
    screen->Pause.Get()->FindCommand("OnGameReplay")->Invoke();
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_EQ(player().Fish(), 9);
    EXPECT_FALSE(player().FirstGame);
    EXPECT_EQ(SceneAfterChange(), "Game");
    EXPECT_EQ(player().StageData()->ID, 1) << "the same stage again";
}

TEST_F(ContextCommandsTest, ReplayWithoutFishShowsThePopupAndStaysPaused) {
    player().SetFish(0);
    auto screen = Screen();
    screen->OnPause();
    screen->Pause.Get()->OnGameReplay();
    EXPECT_EQ(popups(), 1u);
    // The fish check comes before anything is changed, so a refused replay leaves the game paused
    // behind the popup.
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_EQ(screen->GameState.Get(), GameState::Pause);
    EXPECT_EQ(SceneAfterChange(), "Test");
}

TEST_F(ContextCommandsTest, RetrySpendsAFishAndKeepsTheFirstEntryFlag) {
    auto screen = Screen();
    player().FirstGame = true;
    screen->GameState = GameState::Fail;
    screen->Fail.Get()->FindCommand("OnReady")->Invoke();
    EXPECT_EQ(player().Fish(), 9);
    // Unlike a replay from the pause panel, a retry after failing leaves the flag alone.
    EXPECT_TRUE(player().FirstGame);
    EXPECT_EQ(SceneAfterChange(), "Game");
}

TEST_F(ContextCommandsTest, RetryWithoutFishShowsThePopupAndTheFailPanelStays) {
    player().SetFish(0);
    auto screen = Screen();
    screen->GameState = GameState::Fail;
    // Stopped on purpose, to show that a retry starts time even when it is then refused. The
    // replay command does it the other way round.
    engine::Time::SetTimeScale(0);
    screen->Fail.Get()->OnReady();
    EXPECT_EQ(popups(), 1u);
    EXPECT_EQ(engine::Time::timeScale(), 1) << "time runs again before the fish check";
    EXPECT_EQ(screen->GameState.Get(), GameState::Fail);
    EXPECT_EQ(SceneAfterChange(), "Test");
    EXPECT_EQ(player().Fish(), 0);
}

TEST_F(ContextCommandsTest, NextStageChoosesTheFollowingRowAsAFirstEntry) {
    // Exactly one fish, so the step to the next stage uses up the last one and must still succeed.
    player().SetFish(1);
    auto screen = Screen();
    // Starts as false, so the true expected below can only come from the command.
    player().FirstGame = false;
    screen->Clear.Get()->FindCommand("OnNextStage")->Invoke();
    EXPECT_EQ(player().Fish(), 0);
    EXPECT_EQ(player().StageData()->ID, 2);
    EXPECT_TRUE(player().FirstGame);
    EXPECT_EQ(SceneAfterChange(), "Game");
}

TEST_F(ContextCommandsTest, NextStageWithoutFishShowsThePopupAndStays) {
    player().SetFish(0);
    auto screen = Screen();
    screen->Clear.Get()->OnNextStage();
    EXPECT_EQ(popups(), 1u);
    // The stage choice must not move on when the fish are missing, or a later retry would start
    // the wrong stage.
    EXPECT_EQ(player().StageData()->ID, 1);
    EXPECT_EQ(SceneAfterChange(), "Test");
}

TEST_F(ContextCommandsTest, NextStageAfterTheLastStageGoesToTheLobbyAtNoCost) {
    // Stage 2 has no following row here, so the command takes the lobby branch before it looks at
    // the fish.
    Choose(2);
    player().SetFish(0);  // no fish is needed, and no popup shows
    auto screen = Screen();
    screen->Clear.Get()->OnNextStage();
    EXPECT_EQ(popups(), 0u);
    EXPECT_EQ(SceneAfterChange(), "Lobby");
    EXPECT_EQ(player().Fish(), 0);
}

TEST_F(ContextCommandsTest, ProjectileChoiceTellsTheThrowerEveryTime) {
    auto screen = Screen();
    auto& main = *screen->GameMain.Get();
    EXPECT_EQ(main.ProjectileType.Get(), ProjectileTypes::Balloon) << "until one is chosen";
    // Collects every signal in order. Choosing the knife twice must give two entries although the
    // value does not change, so the signal cannot depend on a change of ProjectileType.
    std::vector<ProjectileTypes> told;
    auto watch = main.OnProjectileTypeChange.Connect([&](ProjectileTypes t) { told.push_back(t); });
    main.FindCommand("OnKnife")->Invoke();
    EXPECT_EQ(main.ProjectileType.Get(), ProjectileTypes::Knife);
    main.OnKnife();
    main.FindCommand("OnBalloon")->Invoke();
    EXPECT_EQ(main.ProjectileType.Get(), ProjectileTypes::Balloon);
    EXPECT_EQ(told, (std::vector<ProjectileTypes>{ProjectileTypes::Knife, ProjectileTypes::Knife,
                                                  ProjectileTypes::Balloon}));
}

}  // namespace
