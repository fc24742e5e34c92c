/*
 * Tests collider shapes from the outline to the simulation, and the templates that create them.
 * The decomposition cases need no world: they cut outlines from a table into convex pieces and
 * compare corners and area. The collider tests judge a shape by where bodies come to rest on it or
 * by what an overlap query finds. The template tests build components from JSON and read the
 * values back, or give a bad field and search the error text for its name.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/template.h"
#include "engine/core/template_error.h"
#include "engine/physics/convex_decomposition.h"
#include "engine/physics/distance_joint2d.h"
#include "engine/physics/edge_collider2d.h"
#include "engine/physics/polygon_collider2d.h"
#include "physics_fixture.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

struct OutlineCase {
    const char* name;
    std::vector<Vec2> outline;
    // The size of the area without a sign, whichever way the outline winds.
    float area;
    // A lower bound, since the exact number of pieces depends on how the outline is cut.
    size_t minPieces;
};

class Decomposition : public ::testing::TestWithParam<OutlineCase> {};

TEST_P(Decomposition, PiecesAreConvexSmallAndCoverTheOutline) {
    const OutlineCase& c = GetParam();
    // Eight is also the most corners a Box2D polygon has by default.
    auto pieces = DecomposeConvex(c.outline, 8);
    float area = 0;
    for (auto& p : pieces) {
        ASSERT_GE(p.size(), 3u);
        ASSERT_LE(p.size(), 8u);
        for (size_t i = 0; i < p.size(); ++i) {
            // Takes three corners in a row, wrapping at the end. The cross product of the two
            // edges is negative for a right turn, which a counter-clockwise convex piece can't
            // have; the small tolerance lets through corners that are nearly straight.
            const Vec2 a = p[i], b = p[(i + 1) % p.size()], d = p[(i + 2) % p.size()];
            EXPECT_GE(Vec2::Cross(b - a, d - b), -1e-5f) << c.name << ": a reflex corner";
        }
        // SignedArea2 gives twice the area, positive for counter-clockwise, so a piece wound the
        // wrong way would lower the sum.
        area += SignedArea2(p) / 2;
    }
    // A gap between pieces makes the sum too small and an overlap makes it too large.
    EXPECT_NEAR(area, c.area, 1e-3f) << c.name;
    EXPECT_GE(pieces.size(), c.minPieces) << c.name;
}

std::vector<Vec2> Circle(int n, float r, bool clockwise) {
    std::vector<Vec2> out;
    for (int i = 0; i < n; ++i) {
        // A full turn split into n parts; a negative angle walks it clockwise. The loop stops
        // before n, so the first point is not repeated.
        const float a = (clockwise ? -1.0f : 1.0f) * 6.2831853f * static_cast<float>(i) / n;
        out.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return out;
}

// A baked terrain outline: a wavy top of many samples over a flat bottom, clockwise.
std::vector<Vec2> WavyGround(int samples) {
    // Starts along the bottom from right to left, then follows the top from left to right. The top
    // stays at or above 1 - 0.8 - 0.3 = -0.1, clear of the bottom at -2, so the outline can't
    // cross itself.
    std::vector<Vec2> out{{10, -2}, {-10, -2}};
    for (int i = 0; i <= samples; ++i) {
        const float x = -10 + 20.0f * static_cast<float>(i) / samples;
        out.push_back({x, 1 + 0.8f * std::sin(x * 1.7f) + 0.3f * std::sin(x * 5.1f)});
    }
    return out;
}

// The areas can be checked by hand: the L is a 2 × 2 square less one unit, 3; the comb is a 5 × 1
// bar with three unit teeth, 8; the sixty-gon is 30 × sin 6° = 3.1358. That last one is already
// convex and is cut because of the corner limit. The wavy area is negated because a clockwise
// outline has a negative one.
INSTANTIATE_TEST_SUITE_P(
    Outlines, Decomposition,
    ::testing::Values(
        OutlineCase{"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1, 1},
        OutlineCase{"clockwise L", {{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}}, 3, 2},
        OutlineCase{"comb",
                    {{0, 0},
                     {5, 0},
                     {5, 2},
                     {4, 2},
                     {4, 1},
                     {3, 1},
                     {3, 2},
                     {2, 2},
                     {2, 1},
                     {1, 1},
                     {1, 2},
                     {0, 2}},
                    8,
                    4},
        OutlineCase{"repeats and collinear points",
                    {{0, 0}, {0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}},
                    4,
                    1},
        OutlineCase{"sixty-gon", Circle(60, 1, true), 3.1358f, 8},
        OutlineCase{"a line has no area", {{0, 0}, {1, 0}, {2, 0}}, 0, 0},
        OutlineCase{"wavy ground", WavyGround(400), -SignedArea2(WavyGround(400)) / 2, 20}));

using Colliders = PhysicsTest;

TEST_F(Colliders, APolygonOutlineFromCodeIsSolidGroundWithANotch) {
    // A U-shaped ground handed over as a plain outline (as a baked spline would be).
    GameObject& ground = Object("Ground", {0, 0});
    auto& poly = ground.AddComponent<PolygonCollider2D>();
    poly.SetPath(
        0, std::vector<Vec2>{{-4, -1}, {4, -1}, {4, 1}, {1, 1}, {1, 0}, {-1, 0}, {-1, 1}, {-4, 1}});
    EXPECT_EQ(poly.pathCount(), 1u);
    // The notch is two units wide with its floor at y = 0, so a unit box fits in and rests at 0.5.
    // The arms end at y = 1, which puts the other box at 1.5. A convex hull of the outline would
    // hold both at 1.5.
    GameObject& inNotch = Box("InNotch", {0, 2}, {1, 1});
    GameObject& onTop = Box("OnTop", {2.5f, 2}, {1, 1});
    Run(2);
    EXPECT_NEAR(inNotch.transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(onTop.transform().position().y, 1.5f, 0.03f);
    // Clearing the outline leaves nothing to stand on.
    poly.SetPathCount(0);
    // Half a second of free fall is about 1.2 units, enough to take the box from 0.5 to below 0.
    // It has to start falling even if it had gone to sleep.
    Run(0.5);
    EXPECT_LT(inNotch.transform().position().y, 0);
}

TEST_F(Colliders, AnEdgeChainWithARadiusIsThickAndCollidesFromBothSides) {
    GameObject& belt = Object("Belt", {0, 0});
    auto& edge = belt.AddComponent<EdgeCollider2D>();
    // The chain runs to the right and back over the same segment. With the radius its surface lies
    // 0.45 from the line, so a circle of radius 0.25 stops with its centre 0.7 away on either
    // side.
    edge.SetPoints(std::vector<Vec2>{{-3, 0}, {3, 0}, {-3, 0}});
    edge.SetEdgeRadius(0.45f);
    GameObject& above = Object("Above", {0, 2});
    above.AddComponent<Rigidbody2D>();
    above.AddComponent<CircleCollider2D>().SetRadius(0.25f);
    GameObject& below = Object("Below", {1, -2});
    below.AddComponent<Rigidbody2D>().SetGravityScale(-1);  // falls upwards into the belt
    below.AddComponent<CircleCollider2D>().SetRadius(0.25f);
    Run(2);
    EXPECT_NEAR(above.transform().position().y, 0.7f, 0.03f);
    EXPECT_NEAR(below.transform().position().y, -0.7f, 0.03f);
}

TEST_F(Colliders, ScaleShapesTheCollidersAndAZeroScaleHasNoShape) {
    GameObject& o = Object("Scaled", {0, 0});
    o.transform().SetLocalScale({2, 3, 1});
    o.AddComponent<BoxCollider2D>().SetSize({1, 1});
    // The unit box scaled by (2, 3) reaches x = 1 and y = 1.5, so this query touches it and the
    // one at x = 1.2 does not. No frame runs between the changes and the queries, so a query has
    // to see a new scale by itself.
    EXPECT_EQ(world().OverlapBox({0.9f, 1.4f}, {0.1f, 0.1f}, 0).size(), 1u);
    EXPECT_TRUE(world().OverlapBox({1.2f, 0}, {0.1f, 0.1f}, 0).empty());
    o.transform().SetLocalScale({0, 0, 1});
    EXPECT_TRUE(world().OverlapBox({0, 0}, {1, 1}, 0).empty());
    // Leaving the zero scale has to bring the shape back; it must not be lost for good.
    o.transform().SetLocalScale({1, 1, 1});
    EXPECT_EQ(world().OverlapBox({0, 0}, {0.1f, 0.1f}, 0).size(), 1u);
}

using Templates = PhysicsTest;

TEST_F(Templates, TheComponentsReadTheirFieldsFromATemplate) {
    // The joint names "Weight", a child that appears later in the text, so the reference can be
    // resolved only after the children have been made.
    auto t = Template::Parse("test:balloon.json", R"({
        "name": "Balloon", "position": [0, 2],
        "components": [
          {"type": "Rigidbody2D", "bodyType": "Kinematic", "mass": 0.5, "linearDrag": 1,
           "angularDrag": 2, "gravityScale": 0.5, "freezeRotation": true,
           "collisionDetection": "Continuous"},
          {"type": "CircleCollider2D", "radius": 0.4, "offset": [0, 0.1], "isTrigger": true,
           "friction": 0.2, "bounciness": 0.5},
          {"type": "DistanceJoint2D", "connectedBody": "Weight", "anchor": [0, -0.4],
           "connectedAnchor": [0, 0.2], "autoConfigureConnectedAnchor": false,
           "autoConfigureDistance": false, "distance": 1.5, "maxDistanceOnly": true,
           "enableCollision": true},
          {"type": "ConstantForce2D", "force": [0, 25]}],
        "children": [
          {"name": "Weight", "position": [0, -2], "components": [
            {"type": "Rigidbody2D"},
            {"type": "BoxCollider2D", "size": [0.5, 0.5], "edgeRadius": 0.05},
            {"type": "PolygonCollider2D", "paths": [[[0, 0], [1, 0], [0, 1]]]},
            {"type": "EdgeCollider2D", "points": [[0, 0], [1, 1]], "edgeRadius": 0.1},
            {"type": "HingeJoint2D", "useLimits": true, "lowerAngle": -30, "upperAngle": 30},
            {"type": "SurfaceEffector2D", "speed": 2}]}]})");
    GameObject& b = Instantiate(*t);
    auto& rb = Body(b);
    EXPECT_EQ(rb.bodyType(), RigidbodyType2D::Kinematic);
    EXPECT_FLOAT_EQ(rb.mass(), 0.5f);
    EXPECT_FLOAT_EQ(rb.gravityScale(), 0.5f);
    EXPECT_TRUE(rb.freezeRotation());
    EXPECT_EQ(rb.collisionDetection(), CollisionDetectionMode2D::Continuous);
    auto& circle = *b.GetComponent<CircleCollider2D>();
    EXPECT_FLOAT_EQ(circle.radius(), 0.4f);
    EXPECT_TRUE(circle.isTrigger());
    EXPECT_EQ(circle.offset(), Vec2(0, 0.1f));
    auto& joint = *b.GetComponent<DistanceJoint2D>();
    GameObject& weight = *b.FindChild("Weight");
    EXPECT_EQ(joint.connectedBody(), &Body(weight));
    // Both auto-configure flags are off, so the distance and the anchor stay as written and are
    // not measured from the bodies' positions.
    EXPECT_FLOAT_EQ(joint.distance(), 1.5f);
    EXPECT_TRUE(joint.maxDistanceOnly());
    EXPECT_TRUE(joint.enableCollision());
    EXPECT_EQ(joint.connectedAnchor(), Vec2(0, 0.2f));
    EXPECT_EQ(weight.GetComponent<PolygonCollider2D>()->GetPath(0).size(), 3u);
    rt.Frame(1.0 / 30);
    EXPECT_TRUE(joint.isHolding());
    // The distance joint and the hinge. The hinge names no connected body and still counts.
    EXPECT_EQ(world().jointCount(), 2u);
}

TEST_F(Templates, BadFieldsNameTheFileAndTheField) {
    struct Bad {
        const char* component;
        // Text that must appear in the message. For a list of paths it includes the index of the
        // bad one, as in paths[0].
        const char* where;
    } cases[] = {
        {R"({"type": "Rigidbody2D", "bodyType": "Floating"})", "bodyType"},
        {R"({"type": "Rigidbody2D", "mass": 0})", "mass"},
        {R"({"type": "BoxCollider2D", "size": [-1, 1]})", "size"},
        {R"({"type": "CircleCollider2D", "radius": "big"})", "radius"},
        {R"({"type": "EdgeCollider2D", "points": [[0, 0]]})", "points"},
        {R"({"type": "PolygonCollider2D", "points": [[0, 0], [1, 0]]})", "points"},
        {R"({"type": "PolygonCollider2D", "paths": [[[0, 0], [1, 0], [1]]]})", "paths[0]"},
        {R"({"type": "DistanceJoint2D", "connectedBody": "Nobody"})", "connectedBody"},
        {R"({"type": "HingeJoint2D", "stiffness": 3})", "stiffness"},
    };
    for (const Bad& c : cases) {
        // Parsing stands outside the try block: these texts are valid JSON, and the error has to
        // come from Instantiate, where the fields are read.
        auto t = Template::Parse(
            "test:bad.json", std::string(R"({"name": "X", "components": [)") + c.component + "]}");
        try {
            Instantiate(*t);
            // Reached when nothing was thrown. It records the failure and lets the remaining cases
            // run.
            ADD_FAILURE() << c.component;
        } catch (const TemplateError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("test:bad.json"), std::string::npos) << what;
            EXPECT_NE(what.find(c.where), std::string::npos) << what;
        }
    }
}

}  // namespace
