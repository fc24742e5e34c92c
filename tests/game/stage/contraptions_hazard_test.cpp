/*
 * Throws bodies at gas tanks and spikes and checks who dies, what is destroyed and when the stage
 * fails. A hard enough hit destroys the tank, puts an explosion effect in its place, and pushes or
 * kills what lies inside a square around it. Gravity is switched off for many of the bodies, so
 * impact speeds and positions can be worked out by hand. Objects that may be destroyed are watched
 * through MakeRef() handles.
 */
#include <string>

#include "contraptions_fixture.h"
#include "engine/physics/constant_force2d.h"
#include "game/play/balloon.h"
#include "game/play/game_manager.h"
#include "game/stage/keen.h"
#include "game/stage/lpg.h"
#include "game/stage/survivor.h"
#include "game/stage/zombie.h"

using namespace engine;
using namespace Gravewick;
using contraptions_test::ContraptionsTest;

namespace {

class HazardTest : public ContraptionsTest {
protected:
    // Static, so the hit doesn't move it and the blast stays centred on `at`.
    GameObject& Tank(Vec2 at) {
        GameObject& o = Box("Tank", at, {1, 1}, RigidbodyType2D::Static);
        o.AddComponent<LPG>();
        return o;
    }
    /// A crate of `mass` that arrives from above at exactly `speed`.
    GameObject& Falling(Vec2 at, float mass, float speed) {
        GameObject& o = Box("Crate", at, {1, 1});
        Body(o).SetMass(mass);
        Body(o).SetGravityScale(0);
        Body(o).SetVelocity({0, -speed});
        return o;
    }
    /// A weightless zombie whose box spans x from `left` to left + 0.6.
    Zombie& ZombieAt(const std::string& name, float left, float y) {
        GameObject& o = Box(name, {left + 0.3f, y}, {0.6f, 1.4f});
        o.SetTag("Zombie");
        Body(o).SetGravityScale(0);
        return o.AddComponent<Zombie>();
    }
};

}  // namespace

TEST_F(HazardTest, AGasTankGoesOffFromAnImpactOfFive) {
    // The crate's mass is 2, so the impacts are 2 × 2.4 = 4.8 and 2 × 2.5 = 5: just below the
    // limit and exactly on it. The quiet speed runs first, because an effect left over from a
    // blast would break its check for no effects.
    for (float speed : {2.4f, 2.5f}) {
        SCOPED_TRACE(speed);
        GameObject& tank = Tank({0, 0});
        auto tankRef = MakeRef(&tank);
        GameObject& crate = Falling({0, 1.6f}, 2, speed);
        Run(1);
        if (speed < 2.5f) {
            EXPECT_TRUE(tankRef);
            EXPECT_TRUE(Effects("LPG_Explosion").empty());
            // The tank survived this pass and has to go before the next one is placed at the same
            // spot. In the other branch it is already gone and its reference must not be used.
            Destroy(tank);
        } else {
            EXPECT_FALSE(tankRef);
            ASSERT_EQ(Effects("LPG_Explosion").size(), 1u);
            EXPECT_EQ(Effects("LPG_Explosion")[0]->transform().position(), (Vec3{0, 0, 0}));
            // Flung up and away from the tank.
            EXPECT_GT(Body(crate).velocity().y, 1);
        }
        Destroy(crate);
        rt.Frame(1.0 / 30);
    }
}

TEST_F(HazardTest, TheBlastKillsInsideItsSquareAndFailsTheStageForASurvivor) {
    GameObject& controller = Object("GameManager", {0, 0});
    GameManager& game = controller.AddComponent<GameManager>();
    Tank({0, 0});
    // The square reaches 3 units each way. This box begins at 2.9, just inside; the far one ends
    // at -3.1, just outside.
    Zombie& near = ZombieAt("Near", 2.9f, 0);
    Zombie& far = ZombieAt("Far", -3.1f - 0.6f, 0);
    GameObject& person = Box("Survivor", {2, 2.2f}, {0.6f, 1.4f});
    person.SetTag("Survivor");
    Body(person).SetGravityScale(0);
    Survivor& survivor = person.AddComponent<Survivor>();
    // Mass 1 at speed 6 gives an impact of 6, over the limit of 5. The gap between the boxes is
    // 1.6 - 1 = 0.6, so contact comes after about 0.1 s.
    Falling({0, 1.6f}, 1, 6);
    Run(0.3);
    EXPECT_TRUE(near.IsDeath);
    EXPECT_FALSE(far.IsDeath);
    EXPECT_TRUE(survivor.IsDeath);
    EXPECT_GT(Body(near.gameObject()).velocity().x, 0);
    EXPECT_EQ(Body(far.gameObject()).velocity().x, 0);
    // The survivor is dead already, but the stage doesn't fail at once: at 0.9 s the game still
    // runs, and by 1.2 s it has failed.
    Run(0.6);
    EXPECT_EQ(game.gameState(), GameManager::GameState::Game);
    Run(0.3);
    EXPECT_EQ(game.gameState(), GameManager::GameState::Fail);
}

TEST_F(HazardTest, ATurnedTanksSquareReachesFurtherAlongTheAxes) {
    GameObject& tank = Tank({0, 0});
    tank.transform().SetRotation(45);
    // The zombie spans 3.6 to 4.2. An unturned square would end at 3 and miss it; turned by 45
    // degrees its corner lies at 3 × √2 = 4.24.
    Zombie& diagonal = ZombieAt("Corner", 3.6f, 0);  // inside the corner at 4.24
    // Starts higher than in the other tests, as the turned tank's own corner now reaches up to
    // 0.71.
    Falling({0, 1.8f}, 1, 6);
    Run(0.3);
    EXPECT_TRUE(diagonal.IsDeath);
}

TEST_F(HazardTest, SpikesKillZombiesAndSurvivorsAndDestroyBalloons) {
    GameObject& spikes = Object("Spikes", {0, 0});
    spikes.AddComponent<BoxCollider2D>().SetSize({10, 0.5f});
    spikes.AddComponent<Keen>();
    Zombie& zombie = ZombieAt("Zombie", -3, 1.2f);
    // ZombieAt() switches gravity off, so it needs a push to reach the spikes. The survivor keeps
    // its gravity and falls by itself.
    Body(zombie.gameObject()).SetVelocity({0, -3});
    GameObject& person = Box("Survivor", {3, 1.2f}, {0.6f, 1.4f});
    person.SetTag("Survivor");
    Survivor& survivor = person.AddComponent<Survivor>();
    GameObject& balloon = Box("Balloon", {0, 1}, {0.5f, 0.5f});
    balloon.SetTag("Balloon");
    balloon.AddComponent<Balloon>();
    auto balloonRef = MakeRef(&balloon);
    Run(1);
    EXPECT_TRUE(zombie.IsDeath);
    EXPECT_TRUE(survivor.IsDeath);
    EXPECT_FALSE(balloonRef);
    // The balloon is destroyed outright, without the explosion effect.
    EXPECT_TRUE(Effects("Balloon_Explosion").empty());
}

TEST_F(HazardTest, BodilessGroundNeverSetsATankOffAndABlastPushesOtherTanks) {
    Ground();
    GameObject& dropped = Box("Dropped", {-6, 3}, {1, 1});
    dropped.AddComponent<LPG>();
    // The impact is far harder than the limit, yet the tank survives, because Ground() has a
    // collider but no body.
    Body(dropped).SetVelocity({0, -12});
    auto droppedRef = MakeRef(&dropped);
    Run(1);
    EXPECT_TRUE(droppedRef);

    GameObject& neighbour = Box("Neighbour", {2, 0.5f}, {1, 1});
    neighbour.AddComponent<LPG>();
    auto neighbourRef = MakeRef(&neighbour);
    // Lets the neighbour settle on the ground, so its later sideways speed comes from the blast.
    Run(0.5);
    Tank({0, 0.5f});
    Falling({0, 2.2f}, 1, 8);
    // Stops at the frame in which the effect appears, before friction can slow the neighbour down.
    // The limit of 10 frames keeps the test from hanging if there is no blast.
    for (int i = 0; i < 10 && Effects("LPG_Explosion").empty(); ++i)
        rt.Frame(1.0 / 30);
    // One effect, not two: the blast pushes the neighbouring tank away without setting it off.
    ASSERT_EQ(Effects("LPG_Explosion").size(), 1u);
    EXPECT_TRUE(neighbourRef);
    EXPECT_GT(Body(neighbour).velocity().x, 1);
}
