/*
 * Plays short game situations through whole frames and checks what contacts, triggers and joints
 * leave behind when bodies are destroyed, reparented or switched off. Two small components act
 * from inside the physics callbacks, one moving its object onto the body it hit and one destroying
 * a rope. The tests then run more frames and compare positions, callback logs and the world's
 * joint count.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "engine/physics/collision2d.h"
#include "engine/physics/distance_joint2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "physics_fixture.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

// A blade that gives up its own body and becomes part of whatever body it hits.
class Sticker : public Component {
public:
    // Logs before the early return, so an object whose stuck flag is already set still records
    // contacts but keeps its own body. A collider without a rigidbody, such as the ground, is
    // recorded and never stuck to.
    void OnCollisionEnter2D(const Collision2D& c) override {
        log.push_back("enter:" + c.otherCollider->gameObject().name());
        speed = c.relativeVelocity.Length();
        if (stuck || !c.otherRigidbody)
            return;
        // Set first, so that a later contact only logs and does not look for a Rigidbody2D that is
        // gone.
        stuck = true;
        Destroy(*gameObject().GetComponent<Rigidbody2D>());
        gameObject().SetParent(&c.otherBodyObject(), true);
    }
    void OnCollisionExit2D(const Collision2D& c) override {
        log.push_back("exit:" + c.otherCollider->gameObject().name());
    }
    bool stuck = false;
    float speed = 0;
    std::vector<std::string> log;
};

// A rope segment: a knife entering it removes the whole rope and the knife.
class Cuttable : public Component {
public:
    // The tag check lets the crate and neighbouring segments overlap a segment without cutting it.
    // The segment needs a parent, because destroying that parent is what takes all the segments
    // away.
    void OnTriggerEnter2D(Collider2D& other) override {
        if (!other.gameObject().CompareTag("Knife"))
            return;
        Destroy(other.gameObject());
        Destroy(*gameObject().parent());
    }
};

using Scenarios = PhysicsTest;

TEST_F(Scenarios, AKnifeThatSticksIntoACrateMovesWithTheCrate) {
    Ground();
    GameObject& crate = Box("Crate", {3, 0.5f}, {1, 1});
    // The knife's front starts at x = 0.3 and the crate's face is at 2.5, so at 10 m/s they meet
    // after about 0.22 s. Its underside is at y = 0.55, clear of the ground.
    GameObject& knife = Box("Knife", {0, 0.6f}, {0.6f, 0.1f});
    Body(knife).SetGravityScale(0);
    Body(knife).SetVelocity({10, 0});
    auto& sticker = knife.AddComponent<Sticker>();
    Run(1);
    ASSERT_TRUE(sticker.stuck);
    EXPECT_NEAR(sticker.speed, 10, 1e-3f);
    EXPECT_EQ(&knife.parent()->transform(), &crate.transform());
    EXPECT_EQ(knife.GetComponent<BoxCollider2D>()->attachedRigidbody(), &Body(crate));
    // Losing its body ended the knife's contact with the crate once; ground never touched it.
    EXPECT_EQ(sticker.log, (std::vector<std::string>{"enter:Crate", "exit:Crate"}));
    // Taken after the knife has stuck, to show that moving the crate later leaves the knife's
    // place on it unchanged.
    const Vec2 local = knife.transform().localPosition().xy();
    crate.transform().SetPositionAndRotation({-4, 3, 0}, 0);
    // The knife's hit gave the crate momentum; without clearing it the crate could drift away from
    // x = -4 while it falls.
    Body(crate).SetVelocity({0, 0});
    Body(crate).SetAngularVelocity(0);
    Run(2);
    EXPECT_NEAR(crate.transform().position().x, -4, 0.1f);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR((knife.transform().localPosition().xy() - local).Length(), 0, 1e-4f);
}

TEST_F(Scenarios, CuttingARopeDropsWhatHungFromIt) {
    GameObject& rope = Box("Rope", {0, 6}, {0.1f, 0.1f}, RigidbodyType2D::Static);
    Rigidbody2D* previous = &Body(rope);
    GameObject* end = nullptr;
    for (int k = 0; k < 3; ++k) {
        // Centres lie at y = 5.5, 4.5 and 3.5. Turned by -90°, a segment's local -x end points up,
        // so anchor -0.5 is its top and +0.5 its bottom.
        GameObject& seg = Object("Rope_" + std::to_string(k), {0, 6 - 0.5f - k * 1.0f}, &rope);
        seg.transform().SetRotation(-90);
        seg.AddComponent<Rigidbody2D>();
        auto& box = seg.AddComponent<BoxCollider2D>();
        box.SetSize({1, 0.1f});
        box.SetIsTrigger(true);
        seg.AddComponent<Cuttable>();
        auto& hinge = seg.AddComponent<HingeJoint2D>();
        hinge.SetAutoConfigureConnectedAnchor(false);
        hinge.SetAnchor({-0.5f, 0});
        hinge.SetConnectedBody(previous);
        // The first hinge holds on to the centre of the rope's static body at y = 6, the others to
        // the bottom end of the segment above.
        hinge.SetConnectedAnchor(k == 0 ? Vec2{0, 0} : Vec2{0.5f, 0});
        previous = &Body(seg);
        end = &seg;
    }
    GameObject& crate = Box("Crate", {0, 2.5f}, {1, 1});
    auto& hang = crate.AddComponent<DistanceJoint2D>();
    hang.SetAutoConfigureDistance(false);
    hang.SetMaxDistanceOnly(true);
    // The last segment ends at y = 3, which is also the crate's top, so the joint starts with no
    // stretch and allows 0.01 of slack.
    hang.SetDistance(0.01f);
    hang.SetAnchor({0, 0.5f});
    hang.SetConnectedBody(&Body(*end));
    hang.SetConnectedAnchor({0.5f, 0});
    Run(1);
    EXPECT_NEAR(crate.transform().position().y, 2.5f, 0.05f);
    // Three hinges and the crate's distance joint.
    EXPECT_EQ(world().jointCount(), 4u);

    GameObject& knife = Box("Knife", {-3, 4.5f}, {0.6f, 0.1f});
    knife.SetTag("Knife");
    Body(knife).SetGravityScale(0);
    Body(knife).SetVelocity({15, 0});
    Run(0.5);
    EXPECT_EQ(scene.FindObject("Rope"), nullptr);
    EXPECT_EQ(scene.FindObject("Knife"), nullptr);
    // The crate's joint component outlives the rope, and its pointer to the destroyed body has
    // been cleared.
    EXPECT_EQ(hang.connectedBody(), nullptr);
    EXPECT_EQ(world().jointCount(), 0u);
    // The crate is already falling here: the knife needs about 0.18 s of the 0.5 s run to reach
    // the rope.
    const float y0 = crate.transform().position().y;
    Run(0.5);
    // Half a second of free fall: 1.2 m, give or take the step.
    EXPECT_NEAR(y0 - crate.transform().position().y, 0.5f * 9.81f * 0.25f + 0.5f * 9.81f * 0.25f,
                0.7f);
    EXPECT_LT(crate.transform().position().y, y0 - 1.0f);
}

TEST_F(Scenarios, TwoCollidersTouchingInOneStepEachBeginOnce) {
    Ground();
    GameObject& a = Box("A", {0, 0.6f}, {1, 1});
    // The boxes start 0.05 apart and 0.1 above the ground.
    GameObject& b = Box("B", {1.05f, 0.6f}, {1, 1});
    auto& logA = a.AddComponent<Sticker>();
    logA.stuck = true;  // only records
    auto& logB = b.AddComponent<Sticker>();
    logB.stuck = true;
    Body(a).SetVelocity({1, 0});
    Run(1);
    auto count = [](const std::vector<std::string>& log, const std::string& what) {
        return std::count(log.begin(), log.end(), what);
    };
    // Counts exact entries, so neither the order of the contacts nor a later exit matters.
    EXPECT_EQ(count(logA.log, "enter:Ground"), 1);
    EXPECT_EQ(count(logA.log, "enter:B"), 1);
    EXPECT_EQ(count(logB.log, "enter:A"), 1);
}

TEST_F(Scenarios, ABodySwitchedOffAndOnCarriesOnAndKeepsItsJoints) {
    GameObject& hook = Box("Hook", {0, 5}, {0.2f, 0.2f}, RigidbodyType2D::Static);
    GameObject& load = Box("Load", {0, 3}, {0.5f, 0.5f});
    load.AddComponent<DistanceJoint2D>().SetConnectedBody(&Body(hook));
    Run(0.5);
    hook.SetActive(false);
    Run(0.5);
    // Switching the hook off takes the joint out of the world, while the component stays on the
    // load.
    EXPECT_EQ(world().jointCount(), 0u);
    EXPECT_LT(load.transform().position().y, 2.0f);
    // The load is put back and stilled before the hook returns, so the joint resumes at its first
    // length of 2.
    load.transform().SetPosition({0, 3, 0});
    Body(load).SetVelocity({0, 0});
    hook.SetActive(true);
    Run(1);
    EXPECT_EQ(world().jointCount(), 1u);
    EXPECT_NEAR(load.transform().position().y, 3, 0.05f);
}

}  // namespace
