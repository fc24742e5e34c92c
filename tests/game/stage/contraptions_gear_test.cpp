/*
 * Checks the belt that Gear lays around a row of wheels: the drawn line, the collider, the turning
 * and scrolling, and its pull on a crate. MakeGear() builds the object and passes speed and wheel
 * centres as JSON values; one frame has to pass before the results are read. The line holds 16
 * points per wheel in wheel order, so wheel k owns points 16k to 16k + 15. Two angle and index
 * helpers are tested first, without a scene.
 */
#include <cmath>
#include <vector>

#include "contraptions_fixture.h"
#include "engine/physics/edge_collider2d.h"
#include "engine/physics/surface_effector2d.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "game/stage/gear.h"

using namespace engine;
using namespace Gravewick;
using contraptions_test::ContraptionsTest;

namespace {

class GearTest : public ContraptionsTest {
protected:
    // The line, collider and effector are added before the Gear that works on them, and the values
    // are set before the first frame. Points are given in the belt's local space.
    Gear& MakeGear(const std::vector<Vec2>& points, float speed, float scale = 1) {
        GameObject& o = Object("Belt", {0, 0});
        o.transform().SetLocalScale({scale, scale, 1});
        o.AddComponent<LineRenderer>();
        o.AddComponent<EdgeCollider2D>();
        o.AddComponent<SurfaceEffector2D>();
        auto& gear = o.AddComponent<Gear>();
        // Starts as an explicit array, so an empty point list would be passed as [] and not as
        // null. Each point becomes an object with x and y.
        nlohmann::json list = nlohmann::json::array();
        for (Vec2 p : points)
            list.push_back({{"x", p.x}, {"y", p.y}});
        gear.SetValues({{"Speed", speed}, {"Points", list}});
        return gear;
    }

    // The angle (degrees) of belt point i about centre c.
    static float AngleAt(const LineRenderer& line, int i, Vec2 c) {
        const Vec3 p = line.GetPosition(i);
        // atan2 gives -180 to 180, so callers bring the angle into 0 to 360 before comparing. The
        // point and the centre both have to be in the line's local space.
        return std::atan2(p.y - c.y, p.x - c.x) * 57.29578f;
    }
};

}  // namespace

TEST(GearMath, ModAndClamp0360) {
    // Unlike %, which gives -1 for -1 % 3, the result is never negative here, so one step before
    // index 0 wraps to the last index, 2.
    EXPECT_EQ(Gear::Mod(-1, 3), 2);
    EXPECT_EQ(Gear::Mod(4, 3), 1);
    EXPECT_EQ(Gear::Mod(0, 3), 0);
    EXPECT_EQ(Gear::Mod(-3, 3), 0);
    // The range includes 0 but not 360. More than one turn is handled as well: -450 + 720 = 270.
    const std::vector<std::pair<float, float>> angles{{0, 0},      {90, 90},        {360, 0},
                                                      {-90, 270},  {450, 90},       {-360, 0},
                                                      {-450, 270}, {359.5f, 359.5f}};
    for (auto [in, out] : angles)
        EXPECT_NEAR(Gear::Clamp0360(in), out, 1e-3f) << in;
}

TEST_F(GearTest, TwoGearsWrapTheirOuterHalvesAndCollideAlongTheirCentres) {
    Gear& gear = MakeGear({{0, 0}, {2, 0}}, 1);
    rt.Frame(1.0 / 30);
    const LineRenderer& line = *gear.gameObject().GetComponent<LineRenderer>();
    // Two wheels of 16 points. Asserted because the loop reads by index.
    ASSERT_EQ(line.positionCount(), 32);
    EXPECT_TRUE(line.loop());
    EXPECT_FALSE(line.useWorldSpace());
    // Sixteen points leave 15 steps of 12 degrees. On the second wheel the angles pass from 6 to
    // -6 without touching 0, so rounding can't make a comparison straddle the jump between 0 and
    // 360.
    for (int i = 0; i < 16; ++i) {
        const float first = 270 - 180 * i / 15.0f;  // 270 down to 90, through 180
        const float second = 90 - 180 * i / 15.0f;  // 90 down to -90, through 0
        EXPECT_NEAR(Gear::Clamp0360(AngleAt(line, i, {0, 0})), Gear::Clamp0360(first), 1e-2f);
        EXPECT_NEAR(Gear::Clamp0360(AngleAt(line, 16 + i, {2, 0}) + 360),
                    Gear::Clamp0360(second + 360), 1e-2f);
        EXPECT_NEAR((line.GetPosition(i).xy() - Vec2{0, 0}).Length(), 0.45f, 1e-4f);
    }
    const auto& edge = *gear.gameObject().GetComponent<EdgeCollider2D>();
    // The collider runs through the wheel centres and back to the first, which closes it. Its
    // radius of 0.45 then lifts the surface to where the line is drawn.
    EXPECT_EQ(edge.points(), (std::vector<Vec2>{{0, 0}, {2, 0}, {0, 0}}));
    EXPECT_FLOAT_EQ(edge.edgeRadius(), 0.45f);
    ASSERT_EQ(gear.test.size(), 2u);
    EXPECT_EQ(gear.test[1]->name(), "Gear_1");
    EXPECT_EQ(gear.test[1]->transform().localPosition(), (Vec3{2, 0, 0}));
    // The values read back as they were set; whole numbers and floats compare equal in JSON.
    EXPECT_EQ(gear.GetValues().at("Points"),
              (nlohmann::json::array({{{"x", 0}, {"y", 0}}, {{"x", 2}, {"y", 0}}})));
}

TEST_F(GearTest, AGearBetweenNeighboursInALineGetsAZeroLengthArc) {
    Gear& gear = MakeGear({{-2, 0}, {0, 0}, {2, 0}}, 1);
    rt.Frame(1.0 / 30);
    const LineRenderer& line = *gear.gameObject().GetComponent<LineRenderer>();
    // These are the middle wheel's points. The belt arrives and leaves along the top, both at 90
    // degrees, so the arc shrinks to nothing and its 16 points meet at (0, 0.45).
    for (int i = 16; i < 32; ++i) {
        EXPECT_NEAR(line.GetPosition(i).x, 0, 1e-5f);
        EXPECT_NEAR(line.GetPosition(i).y, 0.45f, 1e-5f);
    }
}

TEST_F(GearTest, ANegativeSpeedRunsTheOtherWay) {
    Gear& gear = MakeGear({{0, 0}, {2, 0}}, -2);
    rt.Frame(1.0 / 30);
    GameObject& o = gear.gameObject();
    LineRenderer& line = *o.GetComponent<LineRenderer>();
    // The sign of the speed carries into the texture scale here and into the effector below.
    EXPECT_EQ(line.material().textureScale, (Vec2{-6, 1}));
    EXPECT_FLOAT_EQ(o.GetComponent<SurfaceEffector2D>()->speed(), -2);
    // A cycle of 2.5 s: 16 frames (0.533 s) in, 0.213 of a counter-clockwise turn, and the
    // texture as far on the way to (2, 0); a cycle later, the same again.
    Run(0.5);
    // The 16 frames are the single one above plus 15 from Run(0.5). 0.5333 / 2.5 = 0.2133 of a
    // cycle; times 360 that is 76.8 degrees, and times the distance of 2 it is 0.4267.
    EXPECT_NEAR(gear.test[0]->transform().localRotation(), 76.8f, 0.1f);
    EXPECT_NEAR(line.material().textureOffset.x, 0.4267f, 0.001f);
    Run(2.5);
    EXPECT_NEAR(gear.test[0]->transform().localRotation(), 76.8f, 0.1f);
    EXPECT_NEAR(line.material().textureOffset.x, 0.4267f, 0.001f);
}

TEST_F(GearTest, ScaleTwoGivesAnEdgeRadiusOfNinetenths) {
    Gear& gear = MakeGear({{0, 0}, {2, 0}}, 1, 2);
    rt.Frame(1.0 / 30);
    // The wheel radius follows the object's scale: 0.45 × 2 = 0.9.
    EXPECT_FLOAT_EQ(gear.gameObject().GetComponent<EdgeCollider2D>()->edgeRadius(), 0.9f);
}

TEST_F(GearTest, ABeltCarriesACrateRestingOnIt) {
    Gear& gear = MakeGear({{-3, 0}, {3, 0}}, 2);
    (void)gear;
    // The belt's surface is at 0.45 and half the crate is 0.5, so at 0.95 it starts resting on the
    // belt without a drop.
    GameObject& crate = Box("Crate", {0, 0.95f}, {1, 1});
    Run(2);
    // At full belt speed it could travel 2 × 2 = 4 units; the lower bound leaves room for the
    // crate to pick up speed.
    EXPECT_GT(crate.transform().position().x, 1.5f);
}
