/*
 * Checks what kills zombies and survivors, what a death sets off, and how a death leads to a
 * failed stage. Deaths come from physics contacts while frames run, from direct calls to Death, or
 * from a fall below the screen. The fixture counts death events, while the tint is read from the
 * sprite and the sounds from the silent backend, so repeated effects show up as wrong counts. The
 * last two tests add a GameManager to follow its delayed fail request.
 */
#include <gtest/gtest.h>

#include "engine/physics/rigidbody2d.h"
#include "engine/render/animator.h"
#include "engine/render/sprite_renderer.h"
#include "game/play/game_manager.h"
#include "game/stage/death_tint.h"
#include "game/stage/survivor.h"
#include "game/stage/zombie.h"
#include "tests/game/stage/stage_world.h"

using namespace Gravewick;

namespace {

class DeathTest : public ::testing::Test, protected stage_test::StageWorld {
protected:
    // Subscribes to the death event before any frame runs, so a kill in the very first step is
    // counted. The counter is shared by all zombies a test spawns, and the connections are kept in
    // a member for as long as the fixture lives.
    Zombie& SpawnZombie(const char* ref, engine::Vec3 at = {}) {
        Zombie& z = *Spawn(ref, at).GetComponent<Zombie>();
        deaths.push_back(z.On_Death.Connect([this](Zombie&) { ++zombieDeaths; }));
        return z;
    }
    Survivor& SpawnSurvivor(engine::Vec3 at) {
        Survivor& s = *Spawn("game:t/survivor.json", at).GetComponent<Survivor>();
        deaths.push_back(s.On_Death.Connect([this](Survivor&) { ++survivorDeaths; }));
        return s;
    }

    int zombieDeaths = 0;
    int survivorDeaths = 0;
    std::vector<engine::Connection> deaths;
};

engine::Color TintOf(const engine::GameObject& o) {
    return o.GetComponentInChildren<engine::SpriteRenderer>()->color();
}

}  // namespace

TEST_F(DeathTest, AZombieHitByTwoKnivesInOneStepDiesOnce) {
    // The zombie's box reaches 0.3 sideways and 0.7 up and down from the origin. Both knives, 0.4
    // wide, overlap it at opposite corners without touching each other, so the two contacts fall
    // into the same step.
    Zombie& zombie = SpawnZombie("game:t/zombie.json");
    Spawn("game:t/knife.json", {0.3f, 0.4f, 0});
    Spawn("game:t/knife.json", {-0.3f, -0.4f, 0});
    Frames(1);

    EXPECT_TRUE(zombie.IsDeath);
    EXPECT_EQ(zombieDeaths, 1);
    EXPECT_EQ(Played("Death_Zombie_0"), 1);
    EXPECT_EQ(TintOf(zombie.gameObject()), kDeathTint);

    // A dead zombie is not tinted or announced again.
    zombie.gameObject().GetComponentInChildren<engine::SpriteRenderer>()->SetColor(
        engine::Color::White());
    zombie.Death();
    EXPECT_EQ(TintOf(zombie.gameObject()), engine::Color::White());
    EXPECT_EQ(zombieDeaths, 1);
    EXPECT_EQ(Played("Death_Zombie_0"), 1);

    // Gives the animator another update after the death before its state is read.
    Frames(1);
    EXPECT_TRUE(zombie.animator->IsInState("Death"));
}

TEST_F(DeathTest, AZombieWithoutAnimatorStillDiesAndAnyOtherSoundTypePlaysTheSecondSound) {
    Zombie& zombie = SpawnZombie("game:t/zombie_plain.json");
    // The reference tests false when the template has no animator, and Death() has to cope with
    // that.
    EXPECT_FALSE(zombie.animator);
    // The type is not an index into the sounds: 0 plays "Death_Zombie_0", while 2 plays
    // "Death_Zombie_1".
    EXPECT_EQ(zombie.SoundType, 2);
    zombie.Death();
    EXPECT_TRUE(zombie.IsDeath);
    EXPECT_EQ(zombieDeaths, 1);
    EXPECT_EQ(Played("Death_Zombie_1"), 1);
    EXPECT_EQ(Played("Death_Zombie_0"), 0);
    EXPECT_EQ(TintOf(zombie.gameObject()), kDeathTint);
}

TEST_F(DeathTest, TheZombieLooksAtTheTouchedColliderAndTheSurvivorAtItsBody) {
    // The knife's tag is on its body; its blade collider is untagged.
    Zombie& zombie = SpawnZombie("game:t/zombie_plain.json", {-5, 0, 0});
    Spawn("game:t/knife_blade.json", {-5, 0.2f, 0});
    Survivor& survivor = SpawnSurvivor({5, 0, 0});
    // Without gravity the survivor stays on the blade instead of falling away from it.
    survivor.gameObject().GetComponent<engine::Rigidbody2D>()->SetGravityScale(0);
    Spawn("game:t/knife_blade.json", {5, 0.2f, 0});
    Frames(2);
    EXPECT_FALSE(zombie.IsDeath);
    EXPECT_TRUE(survivor.IsDeath);
    EXPECT_EQ(survivorDeaths, 1);
    EXPECT_EQ(Played("Death_Grand"), 1);
}

TEST_F(DeathTest, ASurvivorTouchedByADeadZombieDies) {
    // Both boxes are 1.4 high, so they touch only when the centres are less than 1.4 apart
    // vertically. At a distance of 3 the survivor lives; moved to 0.5, the dead zombie overlaps it
    // and still kills.
    Zombie& zombie = SpawnZombie("game:t/zombie_plain.json", {0, 3, 0});
    zombie.Death();
    Survivor& survivor = SpawnSurvivor({0, 0, 0});
    survivor.gameObject().GetComponent<engine::Rigidbody2D>()->SetGravityScale(0);
    Frames(1);
    EXPECT_FALSE(survivor.IsDeath);
    zombie.transform().SetPosition({0, 0.5f, 0});
    Frames(1);
    EXPECT_TRUE(survivor.IsDeath);
    EXPECT_EQ(survivorDeaths, 1);
    Frames(1);
    auto* animator = survivor.gameObject().GetComponentInChildren<engine::Animator>();
    EXPECT_TRUE(animator->IsInState("Death"));
}

TEST_F(DeathTest, ASurvivorBelowTheBottomEdgeDiesOnceAndTheStageFails0point6SecondsLater) {
    StageGenerator& generator = Generator();
    generator.stage.CameraSize = 2;  // the bottom edge is at y = -5
    GameManager& game =
        rt.scenes().activeScene().CreateObject("GameManager").AddComponent<GameManager>();
    game.stageGenerator = engine::MakeRef(&generator);
    // Makes sure the singleton is the manager created here, since its state is what the test
    // watches.
    ASSERT_EQ(&GameManager::Instance(), &game);

    // Starts 0.4 above the edge and falls. The limit of 60 frames, two seconds, ends the loop if
    // the death never comes.
    Survivor& survivor = SpawnSurvivor({0, -4.6f, 0});
    int frames = 0;
    while (!survivor.IsDeath && frames < 60) {
        Frames(1);
        ++frames;
    }
    ASSERT_TRUE(survivor.IsDeath);
    EXPECT_LT(survivor.transform().position().y, -5.0f);
    EXPECT_EQ(game.gameState(), GameManager::GameState::Game);

    Frames(15);  // 0.5 s: the fall keeps asking, the first request is not due yet
    EXPECT_EQ(game.gameState(), GameManager::GameState::Game);
    // 20 frames in all are about 0.67 s. If the survivor's further fall restarted the delay, the
    // stage would not have failed yet.
    Frames(5);  // past 0.6 s
    EXPECT_EQ(game.gameState(), GameManager::GameState::Fail);
    // Another second of falling must add no second death or fail sound.
    Frames(30);
    EXPECT_EQ(survivorDeaths, 1);
    EXPECT_EQ(Played("Death_Grand"), 1);
    EXPECT_EQ(Played("Fail_0"), 1);
    EXPECT_EQ(Played("Fail_1"), 1);
}

TEST_F(DeathTest, AFailSequenceActsOnlyWhileTheStageIsPlayed) {
    GameManager& game =
        rt.scenes().activeScene().CreateObject("GameManager").AddComponent<GameManager>();
    game.GameFail(0.2);
    game.SetGameState(GameManager::GameState::Pause);
    // Ten frames are about 0.33 s, so the 0.2 s request comes due during the pause and must change
    // nothing.
    Frames(10);
    EXPECT_EQ(game.gameState(), GameManager::GameState::Pause);
    EXPECT_EQ(Played("Fail_0"), 0);

    game.SetGameState(GameManager::GameState::Game);
    // A new request with no delay works once play has resumed, so the one that lapsed does not
    // block it.
    game.GameFail(0);
    Frames(2);
    EXPECT_EQ(game.gameState(), GameManager::GameState::Fail);
    EXPECT_EQ(Played("Fail_0"), 1);
}
