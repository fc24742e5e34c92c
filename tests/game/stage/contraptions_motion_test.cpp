/*
 * Exercises the effectors that move a body along a path or turn it. Most path checks call
 * FixedUpdate by hand, so position, path index and loop count can be compared after an exact
 * number of steps, while riders and a second rotator are checked in the running world. Effectors
 * are mostly attached by name through the registry and then given their settings with SetValue,
 * which has to come before the first step. GetValue is read back to see that the settings survive
 * an export.
 */
#include <string>
#include <vector>

#include "contraptions_fixture.h"
#include "game/stage/effector_registry.h"
#include "game/stage/path_movement_effectcor.h"
#include "game/stage/rotation_effector.h"
#include "game/stage/setting_values.h"

using namespace engine;
using namespace Gravewick;
using contraptions_test::ContraptionsTest;

namespace {

// Writes points in the form the "Paths" setting takes. It starts from an explicit array, so no
// points gives [] and not null. The same helper builds the expected export.
nlohmann::json PathJson(const std::vector<Vec2>& points) {
    nlohmann::json list = nlohmann::json::array();
    for (Vec2 p : points)
        list.push_back({{"x", p.x}, {"y", p.y}});
    return list;
}

class MotionTest : public ContraptionsTest {
protected:
    // Kinematic, so that gravity leaves it alone and its movement comes from the effector.
    GameObject& Platform(Vec2 at) { return Crate("Platform", at, 1, RigidbodyType2D::Kinematic); }
    // Attaches by registry name, as a map's effector entry does, then casts to reach the mover's
    // own fields. The entity list passed to SetValue is empty because a path refers to no other
    // entity.
    PathMovementEffectcor& Mover(GameObject& o, float speed, bool loop, const char* loopType,
                                 const std::vector<Vec2>& points) {
        PhysicsEffector* attached = EffectorRegistry::Default().AttachTo("PathMovement", o);
        auto* mover = dynamic_cast<PathMovementEffectcor*>(attached);
        EXPECT_NE(mover, nullptr);
        mover->SetValue(
            {{"Speed", speed}, {"Loop", loop}, {"LoopType", loopType}, {"Paths", PathJson(points)}},
            {});
        return *mover;
    }
    // Physics steps of the mover alone, without the world.
    static void Steps(PathMovementEffectcor& mover, int n) {
        for (int i = 0; i < n; ++i)
            mover.FixedUpdate();
    }
    static float X(const PathMovementEffectcor& m) {
        return m.gameObject().transform().position().x;
    }
};

}  // namespace

TEST_F(MotionTest, PathUnderLoopPingPongAndNoLoop) {
    // Speed 2 at 0.02 s per step: 0.04 m a step; the first step only reaches point 0.
    GameObject& a = Platform({0, 0});
    auto& loop = Mover(a, 2, true, "Loop", {{0, 0}, {4, 0}});
    // With no target given, the mover works on the body of the object it was attached to.
    EXPECT_EQ(loop.Target.get(), &Body(a));
    // One step to reach point 0 and 100 steps of 0.04 m make 4 m, so step 101 lands on the last
    // point. Arriving there counts a loop and sets the index back to 0 in the same step.
    Steps(loop, 101);
    EXPECT_NEAR(X(loop), 4, 1e-4f);
    EXPECT_EQ(loop.loopCount, 1);
    EXPECT_EQ(loop.pathIndex, 0);
    // "Loop" travels back to the first point at normal speed and does not jump: 50 steps bring it
    // to x = 2 and 50 more to x = 0, where point 1 becomes the next goal.
    Steps(loop, 50);
    EXPECT_NEAR(X(loop), 2, 1e-3f);
    Steps(loop, 50);
    EXPECT_NEAR(X(loop), 0, 1e-3f);
    EXPECT_EQ(loop.pathIndex, 1);

    GameObject& b = Platform({0, 5});
    auto& ping = Mover(b, 2, true, "PingPong", {{0, 5}, {4, 5}});
    Steps(ping, 101);
    EXPECT_NEAR(X(ping), 4, 1e-4f);
    EXPECT_EQ(ping.loopCount, 1);
    // At the last point "PingPong" flips its direction. The turn costs one more step than "Loop"
    // does, because the end point is visited again: out and back takes 101 + 1 + 100 = 202 steps
    // against 201.
    EXPECT_TRUE(ping.reverse);
    Steps(ping, 1);  // one step standing at the end
    EXPECT_NEAR(X(ping), 4, 1e-4f);
    // The standing step counts as a second arrival at the end, so loopCount rises to 2 before the
    // way back has begun.
    EXPECT_EQ(ping.loopCount, 2);
    EXPECT_EQ(ping.pathIndex, 0);
    Steps(ping, 100);
    EXPECT_NEAR(X(ping), 0, 1e-3f);
    EXPECT_EQ(ping.pathIndex, 1);

    for (const char* type : {"Loop", "PingPong"}) {
        SCOPED_TRACE(type);
        GameObject& c = Platform({0, -5});
        // With looping off the loop type makes no difference. The 60 extra steps would cover 2.4 m
        // if the mover were still running.
        auto& once = Mover(c, 2, false, type, {{0, -5}, {4, -5}});
        Steps(once, 101);
        EXPECT_NEAR(X(once), 4, 1e-4f);
        Steps(once, 60);
        EXPECT_NEAR(X(once), 4, 1e-4f);
        EXPECT_EQ(once.loopCount, 1);
    }
    const auto exported = loop.GetValue({});
    ASSERT_TRUE(exported);
    EXPECT_EQ(exported->at("LoopType"), "Loop");
    EXPECT_EQ(ping.GetValue({})->at("LoopType"), "PingPong");
    EXPECT_EQ(exported->at("Paths"), PathJson({{0, 0}, {4, 0}}));
}

TEST_F(MotionTest, AMoverAwayFromItsFirstPointTravelsThereFirst) {
    GameObject& o = Platform({-2, 3});
    auto& mover = Mover(o, 2, true, "Loop", {{0, 0}, {4, 0}});
    // The start is about 3.61 m from point 0, so after 50 steps it is still on its way there and
    // the index has not advanced.
    Steps(mover, 50);  // 2 m along the straight line to (0, 0)
    const Vec2 at = o.transform().position().xy();
    EXPECT_EQ(mover.pathIndex, 0);
    EXPECT_NEAR((at - Vec2{-2, 3}).Length(), 2, 1e-3f);
    EXPECT_NEAR(at.x * 3 + at.y * 2, 0, 1e-3f);  // on the line 3x + 2y = 0
}

TEST_F(MotionTest, PathPointsAreFollowedExactlyAndSettingsAreRequired) {
    GameObject& o = Platform({0, 0});
    // At speed 1000 one step could cover 20 m while the point is under 2.4 m away, so this shows
    // that a step stops at its goal. The comparison is exact because path points aren't rounded to
    // two decimals.
    auto& mover = Mover(o, 1000, false, "Loop", {{1.005f, -2.125f}});
    Steps(mover, 1);
    EXPECT_EQ(o.transform().position().xy(), (Vec2{1.005f, -2.125f}));
    // "LoopType" is the setting left out here; the mover has no default for it.
    EXPECT_THROW(mover.SetValue({{"Speed", 1}, {"Loop", true}, {"Paths", PathJson({{0, 0}})}}, {}),
                 SettingError);
}

TEST_F(MotionTest, ACrateRidesAPlatformAndAGroundPieceIsNotTaken) {
    GameObject& platform = Object("Platform", {0, 0});
    platform.AddComponent<Rigidbody2D>().SetBodyType(RigidbodyType2D::Kinematic);
    platform.AddComponent<BoxCollider2D>().SetSize({6, 0.5f});
    // The namespace is needed because the fixture's Object helper hides the component type of the
    // same name.
    platform.AddComponent<Gravewick::Object>().id = 1;
    auto& mover = Mover(platform, 1, true, "PingPong", {{0, 0}, {6, 0}});
    // The platform's top is at 0.25 and the crate's bottom at 0.3, so the crate drops 0.05 m and
    // lands almost at once.
    GameObject& crate = Box("Crate", {0, 0.8f}, {1, 1});
    // Left behind as the platform moves right, so the crate never meets it.
    GameObject& chunk = Box("Chunk", {-2.4f, 0.8f}, {1, 1});
    // The chunk has the crate's size and starting height; the tag is what marks it as ground,
    // which a platform must not adopt.
    chunk.SetTag("Ground");
    Run(0.5);
    EXPECT_EQ(crate.parent(), &platform);
    EXPECT_EQ(chunk.parent(), nullptr);
    // Later positions are compared as distances from here, after the crate has landed, so slipping
    // during the landing doesn't count.
    const float riderX = crate.transform().position().x;
    const float platformX = platform.transform().position().x;
    Run(2);
    EXPECT_NEAR(crate.transform().position().x - riderX,
                platform.transform().position().x - platformX, 0.05f);
    // Two seconds at 1 m/s is about 2 m. Without this check, a platform that stood still would
    // satisfy the comparison above.
    EXPECT_GT(platform.transform().position().x - platformX, 1.9f);
    // Lifted off, the crate goes back to the top level wherever it is.
    crate.transform().SetPosition({crate.transform().position().x, 6, 0});
    Run(0.2);
    EXPECT_EQ(crate.parent(), nullptr);
    // Released at y = 6 and falling for 0.2 seconds, the crate is still above 4 only if leaving
    // the parent keeps its world position.
    EXPECT_GT(crate.transform().position().y, 4);
    (void)mover;
}

TEST_F(MotionTest, ARotatorTurnsAQuarterTurnPerSecondAtSpeedNinety) {
    GameObject& bar = Platform({0, 0});
    auto* rotator =
        dynamic_cast<RotationEffector*>(EffectorRegistry::Default().AttachTo("Rotation", bar));
    ASSERT_NE(rotator, nullptr);
    rotator->SetValue({{"Speed", 90}}, {});
    // 50 steps of 0.02 s make one second. Each step turns the bar 1.8 degrees, for 90 in total.
    for (int i = 0; i < 50; ++i)
        rotator->FixedUpdate();
    EXPECT_NEAR(bar.transform().rotation(), 90, 1e-3f);
    EXPECT_EQ(rotator->GetValue({})->at("Speed"), 90);

    GameObject& other = Platform({5, 0});
    auto& back = other.AddComponent<RotationEffector>();
    back.SetValue({{"Speed", -90}}, {});
    Run(1);
    // In the running world the number of physics steps in a second may differ by one, which is 1.8
    // degrees, so the tolerance is 2.
    EXPECT_NEAR(other.transform().rotation(), -90, 2);
    // A name the registry doesn't know gives null and no exception.
    EXPECT_EQ(EffectorRegistry::Default().AttachTo("Spring", other), nullptr);
}
