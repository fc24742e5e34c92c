/*
 * Throws knives from the PlayTest fixture at walls, crates and ropes in a running physics world,
 * then checks where they stick, what they kill or cut, and which picture they wear. A test sets a
 * body's velocity, lets Run step the simulation, and reads back flags such as isHave, parents and
 * positions. Many expected numbers come from the fixture's geometry, above all the knife's box of
 * 0.6 by 0.1, so a change to that template shifts them.
 */
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/asset_source.h"
#include "engine/physics/distance_joint2d.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "game/stage/rope.h"
#include "game/stage/zombie.h"
#include "play_fixture.h"

using namespace engine;
using namespace Gravewick;
using play_test::PlayTest;

namespace {

struct StickCase {
    float degrees;  ///< flight direction; the wall's normal points along −x
    float speed;
    bool sticks;
};

using KnifeTest = PlayTest;

}  // namespace

TEST_F(KnifeTest, SticksOnlyWithinSixtyDegreesOfHeadOnAndFasterThanOne) {
    const std::vector<StickCase> cases{
        {50, 10, true}, {70, 10, false}, {0, 1, false}, {0, 2, true}};
    float y = 0;
    for (const StickCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.degrees) + "° at " + std::to_string(c.speed));
        GameObject& wall = Wall(3);
        // Wall(3) has its left face at x = 3 and its centre at 3.5, so this moves it in y alone.
        // At 0 degrees the nose starts at 2.8 and even the knife of speed 1 needs just 0.2 s to
        // arrive, well within the run.
        wall.transform().SetPosition({3.5f, y, 0});
        Knife& knife = Throw({2.5f, y}, c.degrees, c.speed);
        Run(0.5);
        EXPECT_EQ(knife.isHave, c.sticks);
        EXPECT_EQ(knife.gameObject().parent(), c.sticks ? &wall : nullptr);
        // Both sides are bools, so this checks two things: a stuck knife has lost its own body,
        // and a knife that bounced off still has it.
        EXPECT_EQ(knife.gameObject().GetComponent<Rigidbody2D>() == nullptr, c.sticks);
        // The nose is 0.3 ahead of the centre. At 50 degrees a push of 0.2 takes it about 0.13
        // further along x, so 3.05 is reached there as well as head-on, but not by a knife that
        // merely touches the face at 3.
        if (c.sticks) {
            // Pushed 0.2 along the blade into the wall.
            EXPECT_GT(knife.transform().position().x + 0.3f * std::cos(c.degrees * 0.0174533f),
                      3.05f);
        }
        Destroy(wall);
        Destroy(knife.gameObject());
        rt.Frame(1.0 / 30);
        // The wall is 40 high, so a step of 50 puts the next case clear of the space this one
        // used.
        y += 50;
    }
}

TEST_F(KnifeTest, AFlyingKnifePointsAlongItsFlightButARestingKnifeDoesNotTurn) {
    Knife& flying = Throw({-5, 5}, 0, 0);
    Body(flying.gameObject()).SetGravityScale(1);
    Body(flying.gameObject()).SetVelocity({4, 4});
    Run(0.3);
    const Vec2 v = Body(flying.gameObject()).velocity();
    // atan2 answers within −180 to 180, while the rotation is expected within 0 to 360. A falling
    // velocity of (4, −4) gives −45 + 360 = 315.
    EXPECT_NEAR(flying.transform().rotation(), std::atan2(v.y, v.x) * 57.29578f + 360 * (v.y < 0),
                3);

    Ground();
    Knife& resting = Throw({0, 0.06f}, 0, 0);
    Body(resting.gameObject()).SetGravityScale(1);
    Run(0.5);
    ASSERT_TRUE(resting.isGround);
    ASSERT_FALSE(resting.isHave);
    // The push goes against the nose, which points along +x. A knife that still turned with its
    // motion would end up near 180 degrees.
    Body(resting.gameObject()).SetVelocity({-3, 0});
    Run(0.2);
    // The knife must still be sliding here, or the angle below would say nothing about a moving
    // one.
    EXPECT_GT(Body(resting.gameObject()).velocity().Length(), 1.5f);
    // Brings a slightly negative tilt into 0 to 360, so −2 becomes 358 and passes as nearly level.
    const float angle = std::fmod(resting.transform().rotation() + 360, 360);
    EXPECT_TRUE(angle < 5 || angle > 355) << angle;
}

TEST_F(KnifeTest, AStuckKnifeMovesWithItsCrateAndStillKills) {
    Ground();
    GameObject& crate = Crate("Crate", {3, 0.5f}, 1);
    Knife& knife = Throw({0, 0.6f}, 0, 10);
    Run(0.5);
    ASSERT_TRUE(knife.isHave);
    ASSERT_EQ(knife.gameObject().parent(), &crate);
    const Vec3 local = knife.transform().localPosition();
    // Moves the crate alone. The knife has to follow as its child, with its local position
    // unchanged to the last bit and its world position derived from it.
    crate.transform().SetPosition({-3, 0.5f, 0});
    Body(crate).SetVelocity({0, 0});
    Run(0.5);
    EXPECT_NEAR(crate.transform().position().x, -3, 0.05f);
    EXPECT_EQ(knife.transform().localPosition(), local);
    EXPECT_NEAR(
        (knife.transform().position().xy() - crate.transform().TransformPoint(local.xy())).Length(),
        0, 1e-4f);

    // A zombie walking into the handle dies of it.
    GameObject& walker = Box("Zombie", {-6, 0.75f}, {0.6f, 1.4f});
    walker.SetTag("Zombie");
    Body(walker).SetGravityScale(0);
    // The knife flew to the right, so its handle sticks out of the crate's left side, towards the
    // walker. At speed 3 the walker could cover 4.5 in the run, and its box from 0.05 to 1.45
    // spans the knife's height of about 0.6.
    Body(walker).SetVelocity({3, 0});
    Zombie& zombie = walker.AddComponent<Zombie>();
    Run(1.5);
    EXPECT_TRUE(zombie.IsDeath);
}

TEST_F(KnifeTest, AKnifeThroughTheThirdOfFiveSegmentsDropsTheWholeRope) {
    GameObject& crate = Crate("Crate", {0, 0.5f}, 7);
    GameObject& holder = Object("Rope", {0, 6});
    // Turned by −90 degrees, the holder's local x axis points straight down, which lets the rope
    // hang from y = 6.
    holder.transform().SetRotation(-90);
    holder.AddComponent<Rigidbody2D>().SetBodyType(RigidbodyType2D::Static);
    Rope& rope = holder.AddComponent<Rope>();
    rope.sprite = SegmentSprite();
    // Target 7 is the number the crate was made with. Five units of rope end at y = 1, and the
    // anchor lies 0.5 above the crate's centre, so the crate hangs at about 0.5, where it starts.
    rope.SetValues(
        {{"Hanging", true}, {"Distance", 5}, {"Anchor", {{"x", 0}, {"y", 0.5}}}, {"Target", 7}});
    auto ropeRef = MakeRef(&holder);
    Run(1.5);
    ASSERT_EQ(holder.childCount(), 5u);
    const Vec3 third = holder.child(2).transform().position();
    const float hungAt = crate.transform().position().y;
    EXPECT_NEAR(hungAt, 6 - 5 - 0.5f, 0.3f);

    Knife& knife = Throw({-3, third.y}, 0, 15);
    // Taken before the run because the cut destroys both objects. From then on the plain
    // references holder, rope and knife must not be used, while these can still be asked.
    auto knifeRef = MakeRef(&knife.gameObject());
    Run(1);
    EXPECT_FALSE(ropeRef);
    EXPECT_FALSE(knifeRef);
    const auto shown = Effects("Balloon_Explosion");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NEAR(shown[0]->transform().position().y, third.y, 0.3f);
    EXPECT_EQ(crate.GetComponent<DistanceJoint2D>()->connectedBody(), nullptr);
    EXPECT_LT(crate.transform().position().y, hungAt - 1);
}

TEST_F(KnifeTest, AKnifeStuckInASwingingCrateCutsARopeItSweepsThrough) {
    GameObject& crate = Crate("Crate", {-4, 3}, 1);
    Body(crate).SetGravityScale(0);
    Knife& knife = Throw({-7, 3.1f}, 0, 10);
    Run(0.5);
    ASSERT_TRUE(knife.isHave);

    // The rope is built after the knife has stuck, so the cut can come only from the knife carried
    // by the crate and not from its first flight. It reaches from y = 6 down to 2, across the
    // knife's height of about 3.1.
    GameObject& holder = Object("Rope", {2, 6});
    holder.transform().SetRotation(-90);
    holder.AddComponent<Rigidbody2D>().SetBodyType(RigidbodyType2D::Static);
    Rope& rope = holder.AddComponent<Rope>();
    rope.sprite = SegmentSprite();
    rope.SetValues({{"Hanging", false}, {"Distance", 4}, {"Anchor", {{"x", 0}, {"y", 0}}}});
    auto ropeRef = MakeRef(&holder);
    Run(0.2);
    // The crate has 6 units to go to the rope at x = 2, about 0.75 s at this speed, which leaves
    // the knife on its trailing side time to pass through too.
    Body(crate).SetVelocity({8, 0});
    Run(1.5);
    EXPECT_FALSE(ropeRef);
    EXPECT_EQ(Effects("Balloon_Explosion").size(), 1u);
}

TEST_F(KnifeTest, ProjectilesWearTheCostumesPictures) {
    const auto svg = [](const char* name) {
        return *engine::ReadFileBytes(
            std::string(GRAVEWICK_SOURCE_DIR "/assets/bundles/costuome/angler/classic/") + name +
            ".svg");
    };
    assets->Put("costuome:k.png", svg("knife"));
    assets->Put("costuome:bb.png", svg("balloon_ball"));
    // Works on a copy of the fixture's table and then sets it as the current one. This has to
    // happen before the spawns below, whose pictures come from row 0, the new player's costume.
    auto skins = std::make_shared<CharacterSkinDataContainer>(
        *ModelManager::Instance().CharacterSkinDataContainer());
    skins->ListItem[0].Knife = {"costuome", "k.png"};
    skins->ListItem[0].BalloonBall = {"costuome", "bb.png"};
    ModelManager::Instance().SetCharacterSkinDataContainer(skins);

    GameObject& knife = Spawn("game:t/knife.json", {0, 0});
    GameObject& ball = Spawn("game:t/balloon_ball.json", {3, 0});
    // The templates' Picture children name no sprite, so one found here was put there by the
    // projectile's own code.
    const auto* blade = knife.GetComponentInChildren<SpriteRenderer>();
    const auto* round = ball.GetComponentInChildren<SpriteRenderer>();
    ASSERT_TRUE(blade->sprite());
    ASSERT_TRUE(round->sprite());
    EXPECT_NEAR(blade->sprite()->size().x, 0.9f, 1e-4f);
    EXPECT_NEAR(round->sprite()->size().x, 0.4f, 1e-4f);
}
