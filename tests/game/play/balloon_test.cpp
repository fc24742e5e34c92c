/*
 * Checks the balloon ball and the balloon it ties to what it hits, using simulated physics. A test
 * places the bodies, launches a ball and runs the simulation until the ball has struck; the ball
 * is then gone and a balloon hangs on the target by a distance joint. From there the tests follow
 * the lift, the drawn string and the ways a balloon pops. Objects that may vanish during a run are
 * watched through references taken beforehand.
 */
#include <string>

#include "engine/core/asset_source.h"

#include "engine/physics/constant_force2d.h"
#include "engine/physics/distance_joint2d.h"
#include "engine/render/line_renderer.h"
#include "game/play/balloon.h"
#include "game/play/balloon_ball.h"
#include "game/stage/keen.h"
#include "game/stage/stage_math.h"
#include "game/stage/zombie.h"
#include "play_fixture.h"

using namespace engine;
using namespace Gravewick;
using play_test::PlayTest;

namespace {

class BalloonTest : public PlayTest {
protected:
    // Launches a ball by setting its velocity directly, so its path depends on the start point and
    // speed given here.
    BalloonBall& Ball(Vec2 at, Vec2 velocity) {
        GameObject& o = Spawn("game:t/balloon_ball.json", at);
        Body(o).SetVelocity(velocity);
        return *o.GetComponent<BalloonBall>();
    }
    // Identifies a balloon by the body at the other end of its joint, so balloons tied to
    // something else are skipped. Null means that nothing is tied to the object.
    Balloon* BalloonOn(const GameObject& lifted) {
        for (Balloon* b : rt.scenes().FindObjectsOfType<Balloon>())
            if (b->distanceJoint && b->distanceJoint->connectedBody() &&
                &b->distanceJoint->connectedBody()->gameObject() == &lifted)
                return b;
        return nullptr;
    }
};

}  // namespace

TEST_F(BalloonTest, ABallThatHitsTheGroundFirstTiesABalloonToTheCrateItRollsInto) {
    Ground();
    GameObject& crate = Crate("Crate", {2.5f, 0.5f}, 1);
    BalloonBall& ball = Ball({0, 0.6f}, {5, -1});
    // Turns false once the object is destroyed. After the second run the ball itself must not be
    // touched, so the test asks this reference instead.
    auto ballRef = MakeRef(&ball.gameObject());
    Run(0.1);
    ASSERT_TRUE(ballRef);
    EXPECT_FALSE(ball.haveBallon);  // the ground does not take a balloon
    // At 5 units per second the ball could cover 3.5 units in the 0.7 s run so far, which leaves
    // room for slowing down over the 2.5 units to the crate's centre.
    Run(0.6);
    EXPECT_FALSE(ballRef);
    Balloon* balloon = BalloonOn(crate);
    ASSERT_NE(balloon, nullptr);
    EXPECT_EQ(balloon->gameObject().tag(), "Balloon");
    EXPECT_EQ(balloon->gameObject().GetComponent<ConstantForce2D>()->force(), (Vec2{0, 25}));
    // The connected anchor sits 0.8 of the way from the crate's centre to the contact.
    const Vec2 anchor = balloon->distanceJoint->connectedAnchor();
    // The crate is struck on its left side, half a unit from its centre: 0.8 * -0.5 = -0.4.
    EXPECT_NEAR(anchor.x, -0.4f, 0.05f);
    const float y0 = crate.transform().position().y;
    Run(2);
    EXPECT_GT(crate.transform().position().y, y0 + 1);
    EXPECT_NEAR(balloon->transform().localScale().x, 1, 1e-4f);
    const LineRenderer& string = *balloon->lineRenderer;
    EXPECT_TRUE(string.enabled());
    // Point 1 of the line is the crate's end. It is compared after the lift, so it must have
    // followed the crate instead of staying where the string was tied.
    EXPECT_NEAR(string.GetPosition(1).x, crate.transform().TransformPoint(anchor).x, 0.05f);
}

TEST_F(BalloonTest, ABalloonLiftsAZombie) {
    // The box is 1.4 high with its centre at 0.7, so it stands on height 0, and the ball flies at
    // the height of its centre.
    GameObject& walker = Box("Zombie", {2, 0.7f}, {0.6f, 1.4f});
    walker.SetTag("Zombie");
    walker.AddComponent<Zombie>();
    Ground();
    Ball({0, 0.7f}, {8, 0});
    Run(0.5);
    ASSERT_NE(BalloonOn(walker), nullptr);
    const float y0 = walker.transform().position().y;
    Run(2);
    EXPECT_GT(walker.transform().position().y, y0 + 1);
}

TEST_F(BalloonTest, AKnifePopsTheBalloonWithBothEffectsAndFreesTheBody) {
    GameObject& crate = Crate("Crate", {0, 0.5f}, 1);
    // A kinematic body is not moved by the balloon's pull, so the balloon settles above a fixed
    // point and can be aimed at.
    Body(crate).SetBodyType(RigidbodyType2D::Kinematic);
    Ball({-2, 0.5f}, {6, 0});
    Run(0.5);
    Balloon* balloon = BalloonOn(crate);
    ASSERT_NE(balloon, nullptr);
    Run(1.5);
    auto balloonRef = MakeRef(&balloon->gameObject());
    // Copied by value, because the balloon no longer exists when the effects are compared with it.
    const Vec3 at = balloon->transform().position();
    Knife& knife = Throw({at.x - 3, at.y}, 0, 12);
    auto knifeRef = MakeRef(&knife.gameObject());
    Run(0.5);
    EXPECT_FALSE(balloonRef);
    const auto pops = Effects("Balloon_Explosion");
    ASSERT_EQ(pops.size(), 1u);
    EXPECT_NEAR(pops[0]->transform().position().x, at.x, 0.3f);
    const auto bursts = Effects("Burst");
    ASSERT_EQ(bursts.size(), 1u);
    // At the contact: on the balloon's left side.
    EXPECT_LT(bursts[0]->transform().position().x, pops[0]->transform().position().x);
    // Stuck into the balloon, the knife went with it.
    EXPECT_FALSE(knifeRef);
}

TEST_F(BalloonTest, SpikesPopABalloonWithoutAnEffectAndABallIgnoresThem) {
    GameObject& spikes = Object("Spikes", {0, 4});
    spikes.AddComponent<BoxCollider2D>().SetSize({6, 0.4f});
    spikes.AddComponent<Keen>();
    GameObject& crate = Crate("Crate", {0, 0.5f}, 1);
    Ground();
    // Falls from height 5 at 5 units per second or more, covering at least 1.5 units in 0.3 s if
    // nothing stops it, so it meets the spikes, whose top is at 4.2.
    BalloonBall& ball = Ball({-0.2f, 5}, {0, -5});
    Run(0.3);
    EXPECT_FALSE(ball.haveBallon);
    Ball({-2, 0.5f}, {6, 0});
    Run(0.5);
    ASSERT_NE(BalloonOn(crate), nullptr);
    auto balloonRef = MakeRef(&BalloonOn(crate)->gameObject());
    // This crate is free to move, so the balloon lifts it and reaches the spikes itself.
    Run(3);
    EXPECT_FALSE(balloonRef);
    EXPECT_TRUE(Effects("Balloon_Explosion").empty());
    EXPECT_TRUE(Effects("Burst").empty());
}

TEST_F(BalloonTest, AThrownBalloonsStringHoldsAtTheTemplatesAnchorAndLength) {
    // The shipped balloon: it grows in from scale 0 while its string is being tied.
    const std::string prefabs = GRAVEWICK_SOURCE_DIR "/assets/bundles/game/prefabs/projectiles/";
    assets->Put("game:t/balloon.json", *ReadFileBytes(prefabs + "Balloon.json"));
    assets->Put(
        "costuome:angler/classic/balloon.png",
        *ReadFileBytes(GRAVEWICK_SOURCE_DIR "/assets/bundles/costuome/angler/classic/balloon.svg"));
    // A spare copy, far from the crate, gives the template's own anchor and length. Both are
    // copied before it is destroyed, since the joint goes with it.
    GameObject& shown = Spawn("game:t/balloon.json", {-20, 0});
    const auto& given = *shown.GetComponent<Balloon>()->distanceJoint;
    const Vec2 anchor = given.anchor();
    const float length = given.distance();
    ASSERT_GT(anchor.Length(), 0.1f);  // the template ties the string below the centre
    Destroy(shown);

    GameObject& crate = Crate("Crate", {0, 0.5f}, 1);
    Body(crate).SetBodyType(RigidbodyType2D::Kinematic);
    Ball({-2, 0.5f}, {6, 0});
    Run(0.5);
    Balloon* balloon = BalloonOn(crate);
    ASSERT_NE(balloon, nullptr);
    Run(2);  // grown and pulling the string taut
    const DistanceJoint2D& joint = *balloon->distanceJoint;
    // Compared exactly: growing from scale 0 to full size must not alter the joint's values at
    // all.
    EXPECT_EQ(joint.anchor(), anchor);
    EXPECT_EQ(joint.distance(), length);
    const Transform& t = balloon->transform();
    // The balloon's end of the string is worked out from position and rotation alone, leaving out
    // the scale. With the crate held still and the string taut, the two ends must lie one joint
    // length apart.
    const Vec2 top = t.position().xy() + RotateDegrees(anchor, t.rotation());
    const Vec2 bottom = crate.transform().TransformPoint(joint.connectedAnchor());
    EXPECT_NEAR((top - bottom).Length(), length, 0.02f);
    const LineRenderer& string = *balloon->lineRenderer;
    EXPECT_NEAR((string.GetPosition(0) - string.GetPosition(1)).xy().Length(), length, 0.02f);
}
