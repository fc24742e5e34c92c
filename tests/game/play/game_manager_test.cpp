// The game controller on the real game scene and stages: the sequences that end a stage and
// which of them wins, the per-frame step, the tutorial, the stories and the entry sound.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/animator.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "game/stage/stage_generator.h"
#include "game/stage/survivor.h"
#include "game/stage/zombie.h"
#include "stage_play_fixture.h"

using namespace engine;
using namespace Gravewick;
using namespace Gravewick::Contexts::Game;
using namespace Gravewick::Save;
using stage_play_test::StagePlayTest;
using State = GameManager::GameState;

namespace {

using GameManagerTest = StagePlayTest;

void KillAll(GameManager& game) {
    for (auto& z : game.zombies)
        z->Death();
}

}  // namespace

TEST_F(GameManagerTest, EntryCollectsTheStageAndSelectsTheKnife) {
    GameManager& game = EnterPlaying(4);  // one zombie, one survivor, three knives
    EXPECT_EQ(game.stageRefusal(), std::nullopt);
    EXPECT_EQ(game.zombies.size(), 1u);
    EXPECT_EQ(game.survivors.size(), 1u);
    EXPECT_EQ(Screen(game).Zombie.Get(), 1);
    EXPECT_EQ(Screen(game).ProjectileType.Get(), ProjectileTypes::Knife);
    EXPECT_EQ(game.gameState(), State::Game);
    EXPECT_FLOAT_EQ(game.GameTime(), 60 - 1.0f / 30);
    Seconds(1);
    EXPECT_NEAR(game.GameTime(), 59 - 1.0f / 30, 1e-3);
}

TEST_F(GameManagerTest, TheLastZombieOneSecondBeforeTimeUpStillFails) {
    GameManager& game = EnterPlaying(3);
    game.SetGameTime(1);
    KillAll(game);
    EXPECT_EQ(Screen(game).Zombie.Get(), 0);
    Seconds(3);
    EXPECT_EQ(game.gameState(), State::Fail);
    EXPECT_TRUE(Trace("stage_cleared").empty());
    EXPECT_EQ(Played("Fail_0"), 1);
    EXPECT_EQ(PlayerManager::Instance().Stage(), 0);
}

TEST_F(GameManagerTest, AClearBeatsALaterSurvivorDeathAndAFallFailsOnce) {
    GameManager& game = EnterPlaying(4);
    KillAll(game);
    Seconds(0.5);
    game.survivors[0]->Death();
    Seconds(1.6);
    EXPECT_EQ(game.gameState(), State::Clear);
    Seconds(2);
    EXPECT_EQ(game.gameState(), State::Clear);
    EXPECT_EQ(Played("Fail_0"), 0);
    EXPECT_EQ(Played("Win"), 1);
    EXPECT_EQ(Played("Win_Angler"), 1);

    // A fallen survivor: its death asks for 3 s, the fall for 0.6 s; the stage fails once.
    GameManager& again = EnterPlaying(4);
    again.survivors[0]->Death();
    again.GameFail(0.6);
    Seconds(0.5);
    EXPECT_EQ(again.gameState(), State::Game);
    Seconds(0.2);
    EXPECT_EQ(again.gameState(), State::Fail);
    Seconds(3);
    EXPECT_EQ(Played("Fail_0"), 1);
    EXPECT_EQ(Trace("game_state").size(), 2u);  // Clear, then Fail of the second play
}

TEST_F(GameManagerTest, PausingDelaysTheClearAndTheBackKeyActsOnlyWhilePlaying) {
    GameManager& game = EnterPlaying(3);
    auto back = [&] {
        rt.input().PushKey(Key::Escape);
        rt.Frame(stage_play_test::kFrame);
    };
    KillAll(game);
    Seconds(1);
    back();
    EXPECT_EQ(game.gameState(), State::Pause);
    EXPECT_EQ(Time::timeScale(), 0);
    const float clock = game.GameTime();
    Seconds(3);
    EXPECT_EQ(game.gameState(), State::Pause);
    EXPECT_EQ(game.GameTime(), clock);
    back();
    EXPECT_EQ(game.gameState(), State::Game);
    EXPECT_EQ(Time::timeScale(), 1);
    Seconds(0.8);
    EXPECT_EQ(game.gameState(), State::Game);
    Seconds(0.4);
    EXPECT_EQ(game.gameState(), State::Clear);
    back();
    EXPECT_EQ(game.gameState(), State::Clear);
    EXPECT_EQ(Time::timeScale(), 1);

    GameManager& failed = EnterPlaying(3);
    failed.GameFail(0);
    Frames(2);
    ASSERT_EQ(failed.gameState(), State::Fail);
    back();
    EXPECT_EQ(failed.gameState(), State::Fail);
}

TEST_F(GameManagerTest, AZombieOutsideThePlayAreaDiesAndCountsTowardTheClear) {
    GameManager& game = EnterPlaying(5);  // two zombies
    ASSERT_EQ(game.zombies.size(), 2u);
    const float b = 2.5f * game.stageGenerator->stage.CameraSize;
    for (auto& z : game.zombies)
        z->gameObject().GetComponent<Rigidbody2D>()->SetGravityScale(0);
    Zombie& inside = *game.zombies[0];
    Zombie& outside = *game.zombies[1];
    inside.transform().SetPosition({-b, 0, 0});
    outside.transform().SetPosition({b, 0, 0});
    inside.gameObject().GetComponent<Rigidbody2D>()->SetVelocity({});
    outside.gameObject().GetComponent<Rigidbody2D>()->SetVelocity({});
    // Placed between frames; the step of the next frame judges the new places.
    Frames(1);
    EXPECT_FALSE(inside.IsDeath);
    EXPECT_TRUE(outside.IsDeath);
    EXPECT_EQ(Screen(game).Zombie.Get(), 1);
    inside.transform().SetPosition({0, -b - 0.5f, 0});
    Frames(1);
    EXPECT_TRUE(inside.IsDeath);
    Seconds(2.2);
    EXPECT_EQ(game.gameState(), State::Clear);
}

TEST_F(GameManagerTest, TheTutorialHoldsPlayUntilItsPagesAreTurnedAndCountsOnClear) {
    GameManager& game = Enter(2);  // a new player: TutorialCount 0, stage 2 has one page
    TutorialContext& tutorial = *game.gameMasterContext->Tutorial.Get();
    ASSERT_TRUE(tutorial.Show);
    EXPECT_EQ(tutorial.Stage.Get(), 2);
    // The pointers stand on the first canvas, at the thrower and one unit above the highest
    // zombie entry of the map.
    const Canvas* canvas = rt.scenes().FindObjectOfType<Canvas>();
    ASSERT_NE(canvas, nullptr);
    // Stage 2's two walkers stand equally high; the first in the map, at x = 4.5, is taken.
    const MapData& map = game.stageGenerator->stage;
    const Vec3 zombie = GameManager::worldToUISpace(*canvas, {4.5f, -3.1f + 1, 0});
    const Vec3 thrower = GameManager::worldToUISpace(*canvas, map.CharacterPosition->ToVector3());
    EXPECT_EQ(tutorial.ZombiePosition.Get().x, zombie.x);
    EXPECT_EQ(tutorial.ZombiePosition.Get().y, zombie.y);
    EXPECT_EQ(tutorial.CharacterPosition.Get().x, thrower.x);
    // The thrower stands left of the middle, so its pointer is left of the canvas's origin.
    EXPECT_LT(thrower.x, 0);
    EXPECT_GT(zombie.x, 0);
    const float clock = game.GameTime();
    // The drag only turns the page: it does not reach the thrower.
    Drag(Pixel(900, 500), Pixel(600, 640));
    EXPECT_FALSE(tutorial.Show);
    EXPECT_EQ(game.GameTime(), clock) << "the clock stood still while the page showed";
    EXPECT_FALSE(game.character->animator->IsInState("Throw"));

    KillAll(game);
    Seconds(2.2);
    ASSERT_EQ(game.gameState(), State::Clear);
    EXPECT_EQ(PlayerManager::Instance().ValuesSave().TutorialCount, 3);
    EXPECT_EQ(PlayerManager::Instance().Stage(), 3);

    // Stage 0 now shows no tutorial, and its clear leaves the count at 3.
    GameManager& first = Enter(0, false);
    EXPECT_FALSE(first.gameMasterContext->Tutorial.Get()->Show);
    KillAll(first);
    Seconds(2.2);
    EXPECT_EQ(PlayerManager::Instance().ValuesSave().TutorialCount, 3);
    EXPECT_EQ(PlayerManager::Instance().Stage(), 3);
}

TEST_F(GameManagerTest, StageZeroShowsFourPagesTurnedOneEndedTouchAtATime) {
    GameManager& game = Enter(0, false);
    TutorialContext& tutorial = *game.gameMasterContext->Tutorial.Get();
    ASSERT_TRUE(tutorial.Show);
    for (int page = 1; page < 4; ++page) {
        Tap({960, 540});
        EXPECT_EQ(tutorial.Index.Get(), page);
        EXPECT_TRUE(tutorial.Show);
    }
    Tap({960, 540});
    EXPECT_FALSE(tutorial.Show);
}

TEST_F(GameManagerTest, TheEntryStoryAndSoundPlayOnAFirstEntryOnly) {
    GameManager& replay = EnterPlaying(3, false);
    Frames(2);
    EXPECT_TRUE(Trace("game_enter").empty());
    EXPECT_EQ(Played("Enter_Angler"), 0);
    EXPECT_EQ(replay.gameState(), State::Game);

    EnterPlaying(3, true);
    Frames(2);
    EXPECT_EQ(Trace("game_enter").size(), 1u);
    EXPECT_EQ(Played("Enter_Angler"), 1);

    // Stage 0 has an entry story: it is laid over the stage, and play begins after it.
    Enter(0, true);
    Frames(3);
    EXPECT_EQ(Trace("scenario_entered").size(), 1u);
    EXPECT_EQ(Trace("game_enter").size(), 1u);
}

TEST_F(GameManagerTest, TheClearStoryPlaysOnTheFirstClearOnlyAndEveryClearIsListed) {
    const int characters =
        static_cast<int>(PlayerManager::Instance().CharacterSave().Characters
                             ? PlayerManager::Instance().CharacterSave().Characters->size()
                             : 0);
    for (int play = 0; play < 3; ++play) {
        SCOPED_TRACE(play);
        GameManager& game = EnterPlaying(2, false);
        KillAll(game);
        Seconds(2.2);
        EXPECT_EQ(game.gameState(), State::Clear);
    }
    EXPECT_EQ(Trace("scenario_entered").size(), 1u);
    const auto played = PlayerManager::Instance().ValuesSave().StageScenario;
    ASSERT_TRUE(played);
    EXPECT_EQ(std::count(played->begin(), played->end(), 2), 3);
    // The story's reward (the second character) came once.
    EXPECT_EQ(static_cast<int>(PlayerManager::Instance().CharacterSave().Characters->size()),
              characters + 1);
}

TEST_F(GameManagerTest, AStageWithNothingToThrowSelectsNoProjectile) {
    StageData row = *ModelManager::Instance().StageDataContainer()->FindById(3);
    auto map = nlohmann::json::parse(row.Map);
    map["Projectile"] = {{"Knife", 0}, {"Balloon", 0}};
    row.Map = map.dump();
    PlayerManager::Instance().SetStageData(&row);
    PlayerManager::Instance().FirstGame = false;
    rt.scenes().LoadScene("Game");
    rt.Frame(stage_play_test::kFrame);
    GameManager& game = GameManager::Instance();
    EXPECT_EQ(Screen(game).ProjectileType.Get(), ProjectileTypes::Balloon);
    EXPECT_FALSE(game.character->handItem->sprite());
}
