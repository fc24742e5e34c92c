#include <cmath>
#include <optional>

#include "engine/physics/constant_force2d.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/physics/surface_effector2d.h"
#include "physics_fixture.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

using Queries = PhysicsTest;

// A 6 × 6 blast square at the origin against a small box whose nearest edge lies `reach`
// from the centre along +x (or along the diagonal-free axis when the square is turned).
struct OverlapCase {
    float angle;
    float nearEdge;  ///< x of the target box's left edge
    bool found;
};

class OverlapBoxReach : public PhysicsTest, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(OverlapBoxReach, FindsWhatTheTurnedSquareReaches) {
    const OverlapCase c = GetParam();
    GameObject& target = Box("Target", {c.nearEdge + 0.5f, 0}, {1, 0.2f});
    auto hits = world().OverlapBox({0, 0}, {6, 6}, c.angle);
    EXPECT_EQ(hits.size(), c.found ? 1u : 0u) << "edge at " << c.nearEdge << ", " << c.angle << "°";
    if (c.found && !hits.empty()) {
        EXPECT_EQ(&hits[0]->gameObject(), &target);
    }
}

INSTANTIATE_TEST_SUITE_P(BlastSquare, OverlapBoxReach,
                         ::testing::Values(OverlapCase{0, 2.9f, true}, OverlapCase{0, 3.1f, false},
                                           OverlapCase{45, 4.2f, true},
                                           OverlapCase{45, 4.3f, false},
                                           OverlapCase{90, 2.9f, true}));

TEST_F(Queries, OverlapBoxListsEachColliderOnceInTheOrderTheyWereEnabled) {
    GameObject& c = Box("C", {1, 0}, {0.5f, 0.5f});
    GameObject& a = Box("A", {-1, 0}, {0.5f, 0.5f});
    GameObject& trigger = Object("T", {0, 1});
    auto& t = trigger.AddComponent<BoxCollider2D>();
    t.SetIsTrigger(true);
    // A concave outline is several pieces but one collider.
    GameObject& ground = Object("U", {0, -1});
    ground.AddComponent<PolygonCollider2D>().SetPoints(std::vector<Vec2>{
        {-2, -0.5f}, {2, -0.5f}, {2, 0.5f}, {1, 0.5f}, {1, 0}, {-1, 0}, {-1, 0.5f}, {-2, 0.5f}});
    std::vector<Collider2D*> hits;
    world().OverlapBox({0, 0}, {6, 6}, 0, hits);
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_EQ(&hits[0]->gameObject(), &c);
    EXPECT_EQ(&hits[1]->gameObject(), &a);
    EXPECT_EQ(&hits[2]->gameObject(), &trigger);
    EXPECT_EQ(&hits[3]->gameObject(), &ground);
    // Inside the U's notch there is nothing.
    world().OverlapBox({0, -0.7f}, {1.5f, 0.2f}, 0, hits);
    EXPECT_TRUE(hits.empty());
    world().OverlapPoint({1.5f, -0.8f}, hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(&hits[0]->gameObject(), &ground);
}

TEST_F(Queries, FirstStaticHitStopsAtStillCollidersOnlyAndAtTheNearestOfThem) {
    Ground();                                             // top at y = 0
    Box("Far", {0, 3}, {1, 1}, RigidbodyType2D::Static);  // faces at y = 2.5 and 3.5
    Box("Falling", {3, 0.5f}, {1, 1});                    // moving: passed through
    GameObject& trigger = Box("Zone", {-3, 0.5f}, {1, 1}, RigidbodyType2D::Static);
    trigger.GetComponent<BoxCollider2D>()->SetIsTrigger(true);  // passed through
    const struct {
        Vec2 from, to;
        std::optional<Vec2> hit;
    } cases[] = {
        {{0, 1}, {0, -3}, Vec2{0, 0}},      // down into the ground
        {{0, 1}, {0, 5}, Vec2{0, 2.5f}},    // up: the box's near face
        {{0, 5}, {0, -3}, Vec2{0, 3.5f}},   // the nearer of two
        {{3, 2}, {3, 0.2f}, std::nullopt},  // the falling box only
        {{-3, 2}, {-3, 0.5f}, std::nullopt},
        {{0, 1}, {0, 0.5f}, std::nullopt},  // short of everything
        {{0, 1}, {0, 1}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.from.x << "," << c.from.y << " to " << c.to.x << "," << c.to.y);
        const std::optional<Vec2> hit = world().FirstStaticHit(c.from, c.to);
        ASSERT_EQ(hit.has_value(), c.hit.has_value());
        if (hit) {
            EXPECT_NEAR(hit->x, c.hit->x, 0.02f);
            EXPECT_NEAR(hit->y, c.hit->y, 0.02f);
        }
    }
}

TEST_F(Queries, DestroyedAndDisabledCollidersAreNotFound) {
    GameObject& a = Box("A", {0, 0}, {1, 1});
    GameObject& b = Box("B", {0.5f, 0}, {1, 1});
    Destroy(a);
    b.GetComponent<BoxCollider2D>()->SetEnabled(false);
    EXPECT_TRUE(world().OverlapBox({0, 0}, {3, 3}, 0).empty());
}

using Effectors = PhysicsTest;

TEST_F(Effectors, ABoxOnASurfaceEffectorMovesAlongAtItsSpeed) {
    GameObject& belt = Object("Belt", {0, -0.5f});
    belt.AddComponent<BoxCollider2D>().SetSize({40, 1});
    belt.AddComponent<SurfaceEffector2D>().SetSpeed(2);
    GameObject& box = Box("Crate", {0, 0.5f}, {1, 1});
    Run(2);  // friction brings it up to speed
    const float x0 = box.transform().position().x;
    Run(2);
    EXPECT_NEAR((box.transform().position().x - x0) / 2, 2, 0.1f);
    EXPECT_NEAR(Body(box).velocity().x, 2, 0.1f);
    // Negative speeds run the other way.
    belt.GetComponent<SurfaceEffector2D>()->SetSpeed(-2);
    Run(2);
    EXPECT_NEAR(Body(box).velocity().x, -2, 0.1f);
    // A stopped belt lets the box come to rest and fall asleep; starting it again wakes it.
    belt.GetComponent<SurfaceEffector2D>()->SetSpeed(0);
    Run(3);
    ASSERT_FALSE(Body(box).IsAwake());
    belt.GetComponent<SurfaceEffector2D>()->SetSpeed(2);
    Run(2);
    EXPECT_NEAR(Body(box).velocity().x, 2, 0.1f);
}

// The belt runs clockwise round its collider whichever body the solver sees first: along
// the top towards +x, along the underside towards −x.
TEST(SurfaceEffectorDirection, ClockwiseWhateverTheOrderOfCreation) {
    struct Case {
        bool beltFirst;
        bool underneath;
        float expected;
    };
    for (Case c : {Case{true, false, 2}, Case{false, false, 2}, Case{true, true, -2},
                   Case{false, true, -2}}) {
        Runtime rt;
        Scene& scene = rt.scenes().CreateScene("Belt");
        auto makeBelt = [&] {
            GameObject& belt = scene.CreateObject("Belt");
            belt.AddComponent<BoxCollider2D>().SetSize({40, 1});
            belt.AddComponent<SurfaceEffector2D>().SetSpeed(2);
        };
        if (c.beltFirst)
            makeBelt();
        GameObject& box = scene.CreateObject("Box");
        box.transform().SetPosition({0, c.underneath ? -1.0f : 1.0f, 0});
        auto& rb = box.AddComponent<Rigidbody2D>();
        rb.SetGravityScale(c.underneath ? -1.0f : 1.0f);
        box.AddComponent<BoxCollider2D>();
        if (!c.beltFirst)
            makeBelt();
        for (int i = 0; i < 90; ++i)
            rt.Frame(1.0 / 30);
        EXPECT_NEAR(rb.velocity().x, c.expected, 0.1f)
            << (c.beltFirst ? "belt first" : "box first") << (c.underneath ? ", below" : "");
    }
}

TEST_F(Effectors, AConstantForceIsAppliedEveryStep) {
    GameObject& balloon = Box("Balloon", {0, 0}, {0.5f, 0.5f});
    Body(balloon).SetMass(2);
    auto& force = balloon.AddComponent<ConstantForce2D>();
    force.SetForce({0, 2 * 9.81f});  // exactly its weight: it hovers
    Run(1);
    EXPECT_NEAR(balloon.transform().position().y, 0, 1e-3f);
    force.SetForce({0, 25 + 2 * 9.81f});  // 25 N up on 2 kg: 12.5 m/s²
    Run(1);
    EXPECT_NEAR(Body(balloon).velocity().y, 12.5f, 0.05f);
}

}  // namespace
