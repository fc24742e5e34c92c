/*
 * Tests the two kinds of rope: Rope, a chain of hinged segments that may hold a crate, and
 * RopeEffector, a distance joint between two entities drawn as a line. Settings go in first; a
 * Rope works out its segment count and target at once, but its segments appear in the first frame
 * after that. The tests therefore run either one very short frame, to see the chain as placed, or
 * seconds of simulation, to see it hang. Exports are checked against the settings and against what
 * is still connected.
 */
#include <cmath>
#include <string>
#include <vector>

#include "contraptions_fixture.h"
#include "engine/physics/distance_joint2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "game/stage/rope.h"
#include "game/stage/rope_effector.h"
#include "game/stage/setting_values.h"

using namespace engine;
using namespace Gravewick;
using contraptions_test::ContraptionsTest;

namespace {

// Adds "Target" only for a hanging rope. The fixed anchor (0, 0.5) is the middle of the top edge
// of a crate 1 m high.
JsonValues RopeSettings(float distance, bool hanging = false, int target = 0) {
    JsonValues v{{"Hanging", hanging}, {"Distance", distance}, {"Anchor", {{"x", 0}, {"y", 0.5}}}};
    if (hanging)
        v["Target"] = target;
    return v;
}

class RopeTest : public ContraptionsTest {
protected:
    // The object gets a static body, which the first segment is hinged to. Position, rotation and
    // sprite are set before any frame runs, since the segments are built from them in the first
    // one. For a hanging rope the target has to exist already.
    Rope& MakeRope(Vec2 at, float rotation, const JsonValues& settings) {
        GameObject& o = Object("Rope", at);
        o.transform().SetRotation(rotation);
        o.AddComponent<Rigidbody2D>().SetBodyType(RigidbodyType2D::Static);
        auto& rope = o.AddComponent<Rope>();
        rope.id = 10;
        rope.sprite = SegmentSprite();
        rope.SetValues(settings);
        return rope;
    }
};

// A rope length with the number of segments it should be cut into and the length of one segment.
struct SegmentCase {
    float distance;
    int count;
    float length;
};

}  // namespace

TEST_F(RopeTest, SegmentCountsLengthsAndPlaces) {
    // The count is the distance rounded to a whole number, halves going to the even one, and the
    // segments share the distance equally: 3.5 gives 4 of 0.875, 2.5 gives 2 of 1.25. 0.4 rounds
    // to 0, so that rope has no segments and no length to divide.
    const std::vector<SegmentCase> cases{
        {3, 3, 1}, {3.5f, 4, 0.875f}, {2.5f, 2, 1.25f}, {0.4f, 0, 0}};
    for (const SegmentCase& c : cases) {
        SCOPED_TRACE("Distance " + std::to_string(c.distance));
        Rope& rope = MakeRope({0, 5}, 0, RopeSettings(c.distance));
        // The count is known straight after SetValues, before any segment exists.
        EXPECT_EQ(rope.RopeCount, c.count);
        // A frame too short for a physics step: the start places the segments, the hinges
        // then draw the chain out until its first end sits on the rope's origin.
        rt.Frame(0.001);
        GameObject& o = rope.gameObject();
        // These stop the test on a wrong count, because the loop indexes both lists by segment.
        // For the 0.4 case the loop body doesn't run.
        ASSERT_EQ(o.childCount(), static_cast<size_t>(c.count));
        ASSERT_EQ(rope.rigidbodys.size(), static_cast<size_t>(c.count));
        for (int k = 0; k < c.count; ++k) {
            GameObject& seg = o.child(static_cast<size_t>(k));
            EXPECT_EQ(seg.name(), "Rope_" + std::to_string(k));
            EXPECT_NEAR(seg.transform().localPosition().x, k * c.length, 0.02f);
            auto* box = seg.GetComponent<BoxCollider2D>();
            ASSERT_NE(box, nullptr);
            // A trigger reports contacts but doesn't push, so things pass through the rope while a
            // knife can still be noticed.
            EXPECT_TRUE(box->isTrigger());
            EXPECT_FLOAT_EQ(box->size().x, c.length);
            EXPECT_FLOAT_EQ(box->size().y, 0.1f);
            auto* picture = seg.GetComponent<SpriteRenderer>();
            EXPECT_EQ(picture->drawMode(), SpriteDrawMode::Tiled);
            EXPECT_FLOAT_EQ(picture->size().x, c.length);
            EXPECT_FLOAT_EQ(picture->size().y, 0.2f);
            auto* hinge = seg.GetComponent<HingeJoint2D>();
            // A segment is hinged at its left end to the right end of the one before it, and the
            // first to the rope's own origin. For a length of 0.875 the anchors are at -0.4375 and
            // 0.4375.
            EXPECT_EQ(hinge->anchor(), (Vec2{-c.length / 2, 0}));
            EXPECT_EQ(hinge->connectedAnchor(), (k == 0 ? Vec2{0, 0} : Vec2{c.length / 2, 0}));
            EXPECT_EQ(hinge->connectedBody(),
                      k == 0 ? o.GetComponent<Rigidbody2D>() : rope.rigidbodys[k - 1].get());
        }
        // The next case builds its rope in the same place, so this one is removed and a frame is
        // run first.
        Destroy(o);
        rt.Frame(1.0 / 30);
    }
}

TEST_F(RopeTest, ARotatedRopeLaysItsSegmentsAlongItsOwnAxis) {
    Rope& rope = MakeRope({1, 6}, 30, RopeSettings(3));
    rt.Frame(0.001);
    // Segment k should lie k metres along the rotated axis: at 30 degrees, segment 2 is at about
    // (2.73, 7). The tolerance can be tight because the frame is too short for physics to move
    // anything.
    const float c = std::cos(30 * 0.017453292f), s = std::sin(30 * 0.017453292f);
    for (int k = 0; k < 3; ++k) {
        const Transform& t = rope.gameObject().child(static_cast<size_t>(k)).transform();
        EXPECT_NEAR(t.position().x, 1 + k * c, 1e-4f);
        EXPECT_NEAR(t.position().y, 6 + k * s, 1e-4f);
        EXPECT_NEAR(t.rotation(), 30, 1e-4f);
    }
}

TEST_F(RopeTest, AHungCrateHangsAndTheExportNamesIt) {
    // The crate is made before the rope because SetValues looks up ID 7 immediately, as the check
    // on connect shows.
    GameObject& crate = Crate("Crate", {0, 2}, 7);
    // Turning the rope by -90 degrees makes its axis point straight down, so the chain starts out
    // in its hanging position.
    Rope& rope = MakeRope({0, 6}, -90, RopeSettings(3, true, 7));
    EXPECT_EQ(rope.connect.get(), &Body(crate));
    Run(2);
    auto* joint = crate.GetComponent<DistanceJoint2D>();
    ASSERT_NE(joint, nullptr);
    // The joint limits only the greatest distance, so it pulls like a rope and doesn't hold the
    // crate away. With 0.01 m to spare, the crate's anchor stays practically at the end of the
    // last segment.
    EXPECT_TRUE(joint->maxDistanceOnly());
    EXPECT_FLOAT_EQ(joint->distance(), 0.01f);
    EXPECT_EQ(joint->connectedBody(), rope.rigidbodys.back().get());
    EXPECT_EQ(joint->anchor(), (Vec2{0, 0.5f}));
    // Three metres of rope from y = 6, the crate held by its top.
    EXPECT_NEAR(crate.transform().position().y, 6 - 3 - 0.5f, 0.25f);

    // The export gives the target as an entity ID and adds "RopeCount", which the settings didn't
    // contain.
    const JsonValues out = rope.GetValues();
    EXPECT_EQ(out.at("Target"), 7);
    EXPECT_EQ(out.at("RopeCount"), 3);
    EXPECT_EQ(out.at("Hanging"), true);
    EXPECT_EQ(out.at("Anchor"), (nlohmann::json{{"x", 0}, {"y", 0.5}}));
}

TEST_F(RopeTest, MissingOrUnknownSettingsAreRefusedByName) {
    GameObject& o = Object("Rope", {0, 0});
    auto& rope = o.AddComponent<Rope>();
    JsonValues noAnchor{{"Hanging", false}, {"Distance", 2}};
    // The inner catch checks that the message names the missing setting, then rethrows so that
    // EXPECT_THROW can check the type as well.
    EXPECT_THROW(
        {
            try {
                rope.SetValues(noAnchor);
            } catch (const SettingError& e) {
                EXPECT_NE(std::string(e.what()).find("\"Anchor\""), std::string::npos);
                throw;
            }
        },
        SettingError);
    // A hanging rope whose target ID belongs to no entity is refused at once and not left hanging
    // free.
    EXPECT_THROW(rope.SetValues(RopeSettings(2, true, 99)), SettingError);
    // A setting of the wrong type is refused too: the text "yes" isn't taken as true.
    EXPECT_THROW(
        rope.SetValues({{"Hanging", "yes"}, {"Distance", 2}, {"Anchor", {{"x", 0}, {"y", 0}}}}),
        SettingError);
}

TEST_F(RopeTest, RopeEffectorLineFollowsBothAnchorsUntilTheOtherEntityIsGone) {
    GameObject& post = Crate("Post", {0, 5}, 1, RigidbodyType2D::Static);
    GameObject& weight = Crate("Weight", {2, 4}, 2);
    post.GetComponent<Entity>()->id = 1;
    auto& effector = post.AddComponent<RopeEffector>();
    // Adding the effector brings its line and its joint with it, so neither is added by the test.
    ASSERT_NE(post.GetComponent<LineRenderer>(), nullptr);
    ASSERT_NE(post.GetComponent<DistanceJoint2D>(), nullptr);
    EXPECT_EQ(effector.Target.get(), &Body(post));
    // ConnectedID is looked up in this list, and the export uses it again to turn the connected
    // body back into an ID.
    std::vector<Ref<Entity>> entities{MakeRef(post.GetComponent<Entity>()),
                                      MakeRef(weight.GetComponent<Entity>())};
    // The anchors start at (0, 4.5) and (2.25, 4.5), 2.25 m apart. That is less than 2.5, so the
    // rope is slack at first and the weight falls before it tightens.
    effector.SetValue({{"ConnectedID", 2},
                       {"Distance", 2.5},
                       {"Anchor", {{"x", 0}, {"y", -0.5}}},
                       {"ConnectedAnchor", {{"x", 0.25}, {"y", 0.5}}}},
                      entities);
    auto& joint = *post.GetComponent<DistanceJoint2D>();
    EXPECT_EQ(joint.connectedBody(), &Body(weight));
    EXPECT_TRUE(joint.maxDistanceOnly());
    EXPECT_FLOAT_EQ(joint.distance(), 2.5f);
    EXPECT_EQ(post.GetComponent<LineRenderer>()->sharedMaterial()->shaderName(), "Unlit/Color");

    Run(1.5);
    const LineRenderer& line = *post.GetComponent<LineRenderer>();
    ASSERT_EQ(line.positionCount(), 2);
    const Transform& w = weight.transform();
    // The weight may have turned while swinging, so its anchor goes through the full transform.
    // Adding the offset to its position would be wrong for a rotated body.
    const Vec2 end = w.TransformPoint({0.25f, 0.5f});
    EXPECT_NEAR(line.GetPosition(0).x, 0, 1e-4f);
    EXPECT_NEAR(line.GetPosition(0).y, 4.5f, 1e-4f);
    EXPECT_NEAR(line.GetPosition(1).x, end.x, 1e-3f);
    EXPECT_NEAR(line.GetPosition(1).y, end.y, 1e-3f);
    // Hanging at most 2.5 m below the post's anchor.
    EXPECT_LT((end - Vec2{0, 4.5f}).Length(), 2.5f + 0.05f);

    const auto exported = effector.GetValue(entities);
    ASSERT_TRUE(exported);
    EXPECT_EQ(exported->at("ConnectedID"), 2);
    EXPECT_EQ(exported->at("ConnectedAnchor"), (nlohmann::json{{"x", 0.25}, {"y", 0.5}}));

    // Copied before the weight is destroyed, to compare with where the line ends half a second
    // later.
    const Vec3 last = line.GetPosition(1);
    // After this the joint lets go, the line keeps its last end point and the export writes 0 for
    // the lost connection. The list still holds the stale reference, so exporting has to cope with
    // one.
    Destroy(weight);
    Run(0.5);
    EXPECT_EQ(joint.connectedBody(), nullptr);
    EXPECT_EQ(line.GetPosition(1), last);
    EXPECT_EQ(effector.GetValue(entities)->at("ConnectedID"), 0);
}
