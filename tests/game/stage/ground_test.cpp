/*
 * Checks how a ground turns its settings into a drawn spline and a matching collider, and how it
 * writes them back. SetValues does the work in one go: it reads the points, rounds them, fills the
 * shape and picks a collider depending on whether the outline is open and has a border. The tests
 * then read the shape, the collider or the export, or drop a crate on the result. Spawning and
 * frames come from the shared StageWorld.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/physics/convex_decomposition.h"
#include "engine/physics/edge_collider2d.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/spline_shape.h"
#include "game/stage/ground.h"
#include "game/stage/survivor.h"
#include "game/stage/zombie.h"
#include "tests/game/stage/stage_world.h"

using namespace Gravewick;

namespace {

// Makes one outline point with all the settings a ground requires. The tangents have more than two
// decimals on purpose, so that rounding shows: -0.504 becomes -0.5 and 0.506 becomes 0.51. The
// type is JSON because it may be a name or a number.
nlohmann::json Point(float x, float y, nlohmann::json type = "Linear") {
    return {{"Position", {{"x", x}, {"y", y}}},
            {"Left", {{"x", -0.504}, {"y", 0}}},
            {"Right", {{"x", 0.506}, {"y", 0.125}}},
            {"Height", 0.8},
            {"Type", type}};
}

class GroundTest : public ::testing::Test, protected stage_test::StageWorld {
protected:
    // Spawns a ground at the origin and applies its settings directly, so shape and collider can
    // be checked without running a frame.
    Ground& MakeGround(bool open, nlohmann::json points) {
        Ground& g = *Spawn("game:t/ground.json", {}).GetComponent<Ground>();
        g.SetValues({{"Open", open}, {"Points", std::move(points)}});
        return g;
    }
};

}  // namespace

// Crates and bushes both report Object; the other three kinds have a type of their own.
TEST_F(GroundTest, EntityKindsReportTheirType) {
    EXPECT_EQ(Spawn("game:t/crate.json", {}).GetComponent<Entity>()->Type(), EntityType::Object);
    EXPECT_EQ(Spawn("game:t/bush.json", {}).GetComponent<Entity>()->Type(), EntityType::Object);
    EXPECT_EQ(Spawn("game:t/ground.json", {}).GetComponent<Entity>()->Type(), EntityType::Ground);
    EXPECT_EQ(Spawn("game:t/zombie.json", {}).GetComponent<Entity>()->Type(), EntityType::Zombie);
    EXPECT_EQ(Spawn("game:t/survivor.json", {}).GetComponent<Entity>()->Type(),
              EntityType::Survivor);
}

TEST_F(GroundTest, PointsAndTangentsAreRoundedAndTheExportWritesThemBack) {
    // 1.004 and 1.006 lie on either side of a rounding step and become 1.0 and 1.01.
    Ground& g = MakeGround(false, {Point(1.004f, 0), Point(1.006f, 2), Point(3, 1)});
    const engine::Spline& spline = g.shape->spline();
    EXPECT_FLOAT_EQ(spline.GetPosition(0).x, 1.0f);
    EXPECT_FLOAT_EQ(spline.GetPosition(1).x, 1.01f);
    EXPECT_FLOAT_EQ(spline.GetLeftTangent(0).x, -0.5f);
    EXPECT_FLOAT_EQ(spline.GetRightTangent(0).x, 0.51f);
    EXPECT_FLOAT_EQ(spline.GetRightTangent(0).y, 0.12f);  // 12.5 rounds to even
    EXPECT_FLOAT_EQ(spline.GetHeight(0), 0.8f);

    // The export comes from the rounded spline, so it gives 1.01 and not the 1.006 that was set.
    // Saving again then changes nothing more.
    const engine::JsonValues out = g.GetValues();
    EXPECT_EQ(out.at("Open"), false);
    const nlohmann::json& points = out.at("Points");
    ASSERT_EQ(points.size(), 3u);
    EXPECT_FLOAT_EQ(points[0]["Position"]["x"].get<float>(), 1.0f);
    EXPECT_FLOAT_EQ(points[1]["Position"]["x"].get<float>(), 1.01f);
    EXPECT_FLOAT_EQ(points[0]["Right"]["y"].get<float>(), 0.12f);
    EXPECT_EQ(points[2]["Type"], "Linear");
    EXPECT_FLOAT_EQ(points[2]["Height"].get<float>(), 0.8f);
}

TEST_F(GroundTest, TangentModesReadByNameOrNumberAndExportByName) {
    // The second point gives its mode as the number 2, which has to mean the same as "Broken". The
    // export writes names for both, so the numeric form isn't preserved.
    Ground& g =
        MakeGround(true, {Point(0, 0, "Broken"), Point(2, 0, 2), Point(4, 0, "Continuous")});
    const engine::Spline& spline = g.shape->spline();
    EXPECT_EQ(spline.GetTangentMode(0), engine::TangentMode::Broken);
    EXPECT_EQ(spline.GetTangentMode(1), engine::TangentMode::Broken);
    const engine::JsonValues out = g.GetValues();
    const nlohmann::json& points = out.at("Points");
    EXPECT_EQ(points[1]["Type"], "Broken");
    EXPECT_EQ(points[2]["Type"], "Continuous");
    EXPECT_EQ(out.at("Open"), true);
}

TEST_F(GroundTest, CollidersCoverWhatIsDrawnOpenOrClosed) {
    const nlohmann::json points = {Point(-2, 0), Point(0, 1), Point(2, 0)};
    Ground& open = MakeGround(true, points);
    // An open ground with a border is a strip with thickness, so it gets a polygon collider and no
    // edge line.
    EXPECT_EQ(open.gameObject().GetComponent<engine::EdgeCollider2D>(), nullptr);
    auto* strip = open.gameObject().GetComponent<engine::PolygonCollider2D>();
    ASSERT_NE(strip, nullptr);
    // The pieces are cut from the drawn strip's outline and together cover all of it.
    const std::vector<engine::Vec2>& drawn = open.shape->stripOutline();
    // Three points with two sides make at least six corners in the strip's outline.
    ASSERT_GE(drawn.size(), 6u);
    float covered = 0;
    for (size_t i = 0; i < strip->pathCount(); ++i) {
        // Cutting the strip into pieces must not invent corners: each one has to be a point of the
        // drawn outline, compared exactly.
        for (engine::Vec2 p : strip->GetPath(i))
            EXPECT_NE(std::find(drawn.begin(), drawn.end(), p), drawn.end());
        // The area's sign depends on the direction a path runs in, so absolute values are added
        // up. The same measure is used for the whole outline, so any constant factor in it cancels
        // out.
        covered += std::fabs(engine::SignedArea2(strip->GetPath(i)));
    }
    // Equal areas rule out gaps and overlaps that the corner check alone would miss.
    EXPECT_NEAR(covered, std::fabs(engine::SignedArea2(drawn)), 1e-4f);

    Ground& closed = MakeGround(false, points);
    auto* polygon = closed.gameObject().GetComponent<engine::PolygonCollider2D>();
    ASSERT_NE(polygon, nullptr);
    // A closed ground is one path that follows the outline itself, and its strip outline is left
    // empty.
    EXPECT_EQ(polygon->pathCount(), 1u);
    EXPECT_EQ(polygon->points(), closed.shape->outline());
    EXPECT_TRUE(closed.shape->stripOutline().empty());

    // Without a border an open ground draws nothing; its bare line still stands.
    closed.shape->SetBorderWidth(0);
    // The same ground is set a second time, going from closed to open, so the old polygon collider
    // has to be replaced by an edge and not kept beside it.
    closed.SetValues({{"Open", true}, {"Points", points}});
    // The frame comes before the check that the old collider has gone, since removal need not be
    // complete as soon as SetValues returns.
    Frames(1);
    EXPECT_EQ(closed.gameObject().GetComponent<engine::PolygonCollider2D>(), nullptr);
    auto* edge = closed.gameObject().GetComponent<engine::EdgeCollider2D>();
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(edge->points(), closed.shape->outline());
}

TEST_F(GroundTest, ACrateComesToRestOnTheOutline) {
    // The top edge is at y = 0, so a crate 1 m high comes to rest with its centre at 0.5. The
    // speed is checked too, in case it is merely passing that height.
    MakeGround(false, {Point(-4, -1), Point(4, -1), Point(4, 0), Point(-4, 0)});
    auto& crate = Spawn("game:t/crate.json", {0, 2, 0});
    Frames(60);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(crate.GetComponent<engine::Rigidbody2D>()->velocity().y, 0.0f, 0.05f);
}

TEST_F(GroundTest, AnEmptyOutlineIsClearedWithoutACollider) {
    // No points is valid input, unlike a missing "Points" setting: the spline is emptied, no
    // collider is made and the export gives an empty array.
    Ground& g = MakeGround(false, nlohmann::json::array());
    EXPECT_EQ(g.shape->spline().GetPointCount(), 0);
    EXPECT_EQ(g.gameObject().GetComponent<engine::PolygonCollider2D>(), nullptr);
    EXPECT_EQ(g.GetValues().at("Points").size(), 0u);
}

TEST_F(GroundTest, BadSettingsAreRefusedNamingTheGround) {
    Ground& g = *Spawn("game:t/ground.json", {}).GetComponent<Ground>();
    // The ID is set by hand so that the messages can be checked for it; the name "Ground_A" comes
    // from the entity.
    g.id = 9;
    // Settings paired with a part of the message they should cause. In the last case the point has
    // a position but no tangents, and "Left" is the first thing reported missing.
    const std::vector<std::pair<engine::JsonValues, std::string>> cases = {
        {{{"Points", nlohmann::json::array()}}, "\"Open\" is missing"},
        {{{"Open", true}}, "\"Points\" is missing"},
        {{{"Open", true}, {"Points", 3}}, "\"Points\" must be an array"},
        {{{"Open", true}, {"Points", {{{"Position", {{"x", 0}, {"y", 0}}}}}}},
         "\"Left\" is missing"},
    };
    for (const auto& [values, message] : cases) {
        try {
            g.SetValues(values);
            // Reached only if SetValues accepted the bad settings; the message tells which case it
            // was.
            ADD_FAILURE() << message;
        } catch (const MapError& e) {
            // The message has to say both what is wrong and which ground it concerns, as a map can
            // hold many.
            const std::string what = e.what();
            EXPECT_NE(what.find(message), std::string::npos) << what;
            EXPECT_NE(what.find("ground \"Ground_A\" (ID 9)"), std::string::npos) << what;
        }
    }
}
