#include <cmath>

#include "engine/physics/distance_joint2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "physics_fixture.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

using Joints = PhysicsTest;

TEST_F(Joints, ABodyHangingFromADistanceJointFallsFreelyOnceTheOtherEndIsDestroyed) {
    GameObject& hook = Box("Hook", {0, 5}, {0.2f, 0.2f}, RigidbodyType2D::Static);
    GameObject& load = Box("Load", {0, 3}, {0.5f, 0.5f});
    auto& joint = load.AddComponent<DistanceJoint2D>();
    joint.SetConnectedBody(&Body(hook));
    Run(1);
    EXPECT_NEAR(joint.distance(), 2, 1e-4f);  // configured from the starting poses
    EXPECT_NEAR(load.transform().position().y, 3, 0.01f);
    EXPECT_TRUE(joint.isHolding());
    Destroy(hook);
    const float y0 = load.transform().position().y;
    Run(1);
    // Free fall: nothing holds it at the hook's old place.
    EXPECT_EQ(joint.connectedBody(), nullptr);
    EXPECT_FALSE(joint.isHolding());
    EXPECT_LT(load.transform().position().y, y0 - 4.0f);
    EXPECT_EQ(world().jointCount(), 0u);
}

TEST_F(Joints, DestroyingTheJointsOwnBodyRemovesItToo) {
    GameObject& hook = Box("Hook", {0, 5}, {0.2f, 0.2f}, RigidbodyType2D::Static);
    GameObject& load = Box("Load", {0, 3}, {0.5f, 0.5f});
    GameObject& other = Box("Other", {2, 3}, {0.5f, 0.5f});
    hook.AddComponent<DistanceJoint2D>().SetConnectedBody(&Body(other));
    auto& held = load.AddComponent<HingeJoint2D>();
    held.SetConnectedBody(&Body(hook));
    Run(0.5);
    EXPECT_EQ(world().jointCount(), 2u);
    Destroy(hook);
    Run(1);
    EXPECT_EQ(world().jointCount(), 0u);
    EXPECT_LT(other.transform().position().y, -1.0f);
    EXPECT_LT(load.transform().position().y, -1.0f);
}

TEST_F(Joints, AChainOfHingedSegmentsHangsFromABodyAndSwings) {
    GameObject& anchor = Box("Anchor", {0, 5}, {0.2f, 0.2f}, RigidbodyType2D::Static);
    // Five segments of 0.5 m laid out horizontally, so the chain swings down.
    Rigidbody2D* previous = &Body(anchor);
    GameObject* last = nullptr;
    for (int k = 0; k < 5; ++k) {
        GameObject& seg = Object("Rope_" + std::to_string(k), {0.25f + 0.5f * k, 5});
        seg.AddComponent<Rigidbody2D>();
        auto& box = seg.AddComponent<BoxCollider2D>();
        box.SetSize({0.5f, 0.1f});
        box.SetIsTrigger(true);
        auto& hinge = seg.AddComponent<HingeJoint2D>();
        hinge.SetAutoConfigureConnectedAnchor(false);
        hinge.SetAnchor({-0.25f, 0});
        hinge.SetConnectedBody(previous);
        hinge.SetConnectedAnchor(k == 0 ? Vec2{0, 0} : Vec2{0.25f, 0});
        previous = &Body(seg);
        last = &seg;
    }
    float minX = 10, maxX = -10;
    for (int i = 0; i < 150; ++i) {
        rt.Frame(1.0 / 30);
        minX = std::min(minX, last->transform().position().x);
        maxX = std::max(maxX, last->transform().position().x);
        // The chain never stretches beyond its length.
        const Vec2 d = last->transform().position().xy() - Vec2{0, 5};
        EXPECT_LT(d.Length(), 2.5f + 0.05f);
    }
    EXPECT_LT(minX, -1.0f);  // swung through to the other side
    EXPECT_GT(maxX, 1.5f);
    EXPECT_EQ(world().jointCount(), 5u);
}

TEST_F(Joints, MaxDistanceOnlyIsASlackRopeAndTheRodKeepsItsLength) {
    GameObject& hook = Box("Hook", {0, 5}, {0.2f, 0.2f}, RigidbodyType2D::Static);
    GameObject& rope = Box("OnRope", {0, 4}, {0.3f, 0.3f});
    GameObject& ground = Object("Floor", {0, 3.5f});
    ground.AddComponent<BoxCollider2D>().SetSize({4, 0.2f});
    auto& slack = rope.AddComponent<DistanceJoint2D>();
    slack.SetConnectedBody(&Body(hook));
    slack.SetAutoConfigureDistance(false);
    slack.SetDistance(3);
    slack.SetMaxDistanceOnly(true);
    GameObject& rodEnd = Box("OnRod", {3, 4}, {0.3f, 0.3f});
    GameObject& rodHook = Box("RodHook", {3, 5}, {0.2f, 0.2f}, RigidbodyType2D::Static);
    auto& rod = rodEnd.AddComponent<DistanceJoint2D>();
    rod.SetConnectedBody(&Body(rodHook));
    rod.SetAutoConfigureDistance(false);
    rod.SetDistance(0.5f);
    Run(2);
    // The slack rope lets the box rest on the floor 1.35 m below the hook.
    EXPECT_NEAR(rope.transform().position().y, 3.75f, 0.03f);
    // The rod pulled its box up to 0.5 m below its hook and holds it there.
    EXPECT_NEAR(rodEnd.transform().position().y, 4.5f, 0.02f);
}

TEST_F(Joints, JointedBodiesCollideOnlyWhenTheJointAllowsIt) {
    for (bool collide : {false, true}) {
        Runtime local;
        Scene& s = local.scenes().CreateScene("Pair");
        GameObject& a = s.CreateObject("A");
        a.AddComponent<Rigidbody2D>().SetBodyType(RigidbodyType2D::Static);
        a.AddComponent<BoxCollider2D>();
        GameObject& b = s.CreateObject("B");
        b.transform().SetPosition({0, 2, 0});
        auto& rb = b.AddComponent<Rigidbody2D>();
        b.AddComponent<BoxCollider2D>();
        auto& rope = b.AddComponent<DistanceJoint2D>();
        rope.SetConnectedBody(a.GetComponent<Rigidbody2D>());
        rope.SetMaxDistanceOnly(true);
        rope.SetEnableCollision(collide);
        for (int i = 0; i < 60; ++i)
            local.Frame(1.0 / 30);
        // Free to fall through A, or stopped on its top face.
        if (collide) {
            EXPECT_NEAR(b.transform().position().y, 1, 0.03f);
        } else {
            EXPECT_LT(b.transform().position().y, 0.5f);
        }
        EXPECT_LE((b.transform().position().xy() - Vec2{0, 0}).Length(), 2.01f);
        (void)rb;
    }
}

TEST_F(Joints, WithoutAConnectedBodyTheJointHoldsAWorldPoint) {
    GameObject& load = Box("Load", {1, 3}, {0.5f, 0.5f});
    auto& hinge = load.AddComponent<HingeJoint2D>();
    hinge.SetAnchor({-1, 0});
    EXPECT_EQ(hinge.connectedAnchor(), Vec2(0, 3));  // auto-configured at the anchor
    Run(3);
    EXPECT_NEAR((load.transform().position().xy() - Vec2{0, 3}).Length(), 1, 0.01f);
    EXPECT_TRUE(hinge.isHolding());
}

TEST_F(Joints, AnchorsArePointsOfTheBodysFrameWhateverTheObjectsScaleWhenMade) {
    // Scale 0 is a balloon growing in as its string is tied.
    float x = 0;
    for (float scale : {0.0f, 1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        GameObject& hook = Box("Hook", {x, 5}, {0.2f, 0.2f}, RigidbodyType2D::Static);
        hook.transform().SetLocalScale({scale, scale, 1});
        GameObject& load = Box("Load", {x + 1.5f, 5}, {0.5f, 0.5f});
        load.transform().SetLocalScale({scale, scale, 1});
        auto& pin = load.AddComponent<HingeJoint2D>();
        pin.SetConnectedBody(&Body(hook));
        pin.SetAnchor({-0.5f, 0});  // 0.5 m left of the load's centre at any scale
        const Vec2 connected = pin.connectedAnchor();
        EXPECT_NEAR(connected.x, 1, 1e-5f);  // 1 m right of the hook, in its unscaled frame
        EXPECT_NEAR(connected.y, 0, 1e-5f);
        // Grown after the joint was made: the anchors stay where they were.
        load.transform().SetLocalScale({1, 1, 1});
        Run(3);
        EXPECT_NEAR((load.transform().position().xy() - Vec2{x + 1, 5}).Length(), 0.5f, 0.01f);
        EXPECT_LT(load.transform().position().y, 4.7f);
        x += 10;
    }
}

}  // namespace
