/*
 * Builds small scenes, runs them for a set time and checks that transforms and physics bodies
 * agree both ways: the simulation moves transforms, and a transform written by code moves bodies.
 * Other tests destroy bodies or reparent objects and check which body a collider then belongs to.
 * Such changes are followed by a frame or a run before the attachment is read. Overlap queries
 * confirm that the shapes are where the transforms say.
 */
#include <cmath>

#include "engine/core/time.h"
#include "physics_fixture.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

using BodySync = PhysicsTest;

TEST_F(BodySync, ABoxDroppedOnGroundComesToRestOnIt) {
    Ground();
    GameObject& box = Box("Crate", {0, 3}, {1, 1});
    // Falling the 2.5 units to the ground takes about 0.7 s, which leaves the box over two seconds
    // to settle.
    Run(3);
    // Resting on the top face (y = 0) within the solver's slop, level and still.
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(box.transform().position().x, 0.0f, 1e-3f);
    EXPECT_NEAR(box.transform().rotation(), 0.0f, 0.1f);
    EXPECT_LT(Body(box).velocity().Length(), 0.01f);
}

TEST_F(BodySync, TimeScaleZeroFreezesTheWorld) {
    GameObject& box = Box("Crate", {0, 3}, {1, 1});
    Run(0.5);
    const Vec3 before = box.transform().position();
    Time::SetTimeScale(0);
    Run(1);
    // An exact comparison: with no step taken, not even rounding may change the position.
    EXPECT_EQ(box.transform().position(), before);
    Time::SetTimeScale(1);
    Run(0.2);
    EXPECT_LT(box.transform().position().y, before.y);
}

TEST_F(BodySync, WritingATransformTeleportsTheBodiesOfThatObjectAndItsChildren) {
    GameObject& holder = Object("Holder", {0, 0});
    GameObject& a = Box("A", {0, 0}, {1, 1}, RigidbodyType2D::Kinematic, &holder);
    GameObject& b = Box("B", {2, 0}, {1, 1}, RigidbodyType2D::Kinematic, &holder);
    rt.Frame(1.0 / 30);
    // The holder's move carries both children: B keeps its local (2, 0) and lands at x = 12. A
    // then turns about its own centre, so its position stays at (10, 5). Kinematic bodies don't
    // fall, which keeps the numbers exact.
    holder.transform().SetPosition({10, 5, 0});
    a.transform().SetRotation(90);
    rt.Frame(1.0 / 30);
    EXPECT_NEAR(Body(a).position().x, 10, 1e-4f);
    EXPECT_NEAR(Body(a).position().y, 5, 1e-4f);
    EXPECT_NEAR(Body(a).rotation(), 90, 1e-3f);
    EXPECT_NEAR(Body(b).position().x, 12, 1e-4f);
    // The query sees the bodies where the transforms put them.
    auto hits = world().OverlapBox({12, 5}, {0.5f, 0.5f}, 0);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(&hits[0]->gameObject(), &b);
}

TEST_F(BodySync, SettingVelocityBeforeTheFirstStepAndReadingItBack) {
    GameObject& o = Box("Ball", {0, 10}, {0.2f, 0.2f});
    // Without gravity the set velocity is all that moves the ball: 3 units/s for one second is 3
    // units.
    Body(o).SetGravityScale(0);
    Body(o).SetVelocity({3, 0});
    Run(1);
    EXPECT_NEAR(o.transform().position().x, 3, 0.01f);
    EXPECT_NEAR(Body(o).velocity().x, 3, 1e-4f);
    EXPECT_EQ(world().gravity(), Vec2(0, -9.81f));
    EXPECT_EQ(Physics2D::gravity(), Vec2(0, -9.81f));
}

TEST_F(BodySync, RemovingAChildsBodyMakesItsColliderPartOfTheParentsBody) {
    Ground();
    GameObject& crate = Box("Crate", {0, 0.5f}, {1, 1});
    GameObject& knife = Box("Knife", {0.8f, 0.5f}, {0.6f, 0.1f}, RigidbodyType2D::Dynamic, &crate);
    Body(knife).SetGravityScale(0);
    rt.Frame(1.0 / 30);
    // Destroys the component and keeps the object, so the collider is left without a body of its
    // own and joins the nearest one above it, the crate's.
    Destroy(Body(knife));
    rt.Frame(1.0 / 30);
    EXPECT_EQ(knife.GetComponent<BoxCollider2D>()->attachedRigidbody(), &Body(crate));
    // The crate's body is the one that counts: the ground adds none.
    EXPECT_EQ(world().bodyCount(), 1u);
    // The knife is now part of the crate and moves with it.
    const Vec2 stuckAt = knife.transform().localPosition().xy();
    crate.transform().SetPosition({5, 3, 0});
    Run(2);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(crate.transform().position().x, 5, 0.05f);
    EXPECT_NEAR((knife.transform().localPosition().xy() - stuckAt).Length(), 0, 1e-4f);
    // The compound body's extent: the knife still collides as part of the crate.
    auto hits = world().OverlapBox(knife.transform().position().xy(), {0.05f, 0.05f}, 0);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(&hits[0]->gameObject(), &knife);
}

TEST_F(BodySync, RemovingTheOnlyBodyLeavesAStaticCollider) {
    Ground();
    GameObject& block = Box("Block", {0, 0.5f}, {1, 1});
    Run(0.5);
    Destroy(Body(block));
    GameObject& top = Box("Top", {0, 3}, {1, 1});
    Run(2);
    EXPECT_EQ(block.GetComponent<BoxCollider2D>()->attachedRigidbody(), nullptr);
    // The block's top face is at y = 1, so a unit box rests on it with its centre at 1.5. Once the
    // block has moved away, the same box has to drop to 0.5 on the ground.
    EXPECT_NEAR(top.transform().position().y, 1.5f, 0.03f);
    // A static collider still follows its object when code moves it.
    block.transform().SetPosition({10, 0.5f, 0});
    Run(1);
    EXPECT_NEAR(top.transform().position().y, 0.5f, 0.03f);
}

TEST_F(BodySync, ABoxSleepingOnACrateFallsWhenTheCrateIsDestroyed) {
    Ground();
    GameObject& crate = Box("Crate", {0, 0.5f}, {1, 1});
    GameObject& top = Box("Top", {0, 1.5f}, {1, 1});
    Run(3);
    // The test means nothing unless the box is asleep: an awake one would fall anyway, while a
    // sleeping one has to be woken when its support goes.
    ASSERT_FALSE(Body(top).IsAwake());
    Destroy(crate);
    Run(1);
    EXPECT_NEAR(top.transform().position().y, 0.5f, 0.03f);
}

TEST_F(BodySync, ADynamicBoxReparentedUnderAMovedObjectMovesWithIt) {
    GameObject& platform = Box("Platform", {0, 0}, {4, 0.5f}, RigidbodyType2D::Kinematic);
    // The platform's top is at 0.25 and the rider's half height is 0.5, so at 0.75 it starts in
    // contact.
    GameObject& rider = Box("Rider", {0, 0.75f}, {1, 1});
    Run(0.5);
    rider.SetParent(&platform, true);
    // A path mover writes the platform's position every step.
    for (int i = 1; i <= 60; ++i) {
        // 60 moves of 0.05 take the platform to x = 3. The rider is dynamic and still simulated
        // while it is carried, hence the wider tolerance on its position.
        platform.transform().SetPosition({i * 0.05f, 0, 0});
        rt.Frame(1.0 / 30);
    }
    EXPECT_NEAR(platform.transform().position().x, 3.0f, 1e-4f);
    EXPECT_NEAR(rider.transform().position().x, 3.0f, 0.05f);
    EXPECT_NEAR(rider.transform().position().y, 0.75f, 0.03f);
    EXPECT_NEAR(Body(rider).position().x, rider.transform().position().x, 1e-4f);
}

TEST_F(BodySync, ReparentingMovesCollidersToTheNewBody) {
    GameObject& a = Box("A", {0, 0}, {1, 1}, RigidbodyType2D::Kinematic);
    GameObject& b = Box("B", {5, 0}, {1, 1}, RigidbodyType2D::Kinematic);
    GameObject& part = Object("Part", {0, 2});
    auto& col = part.AddComponent<CircleCollider2D>();
    rt.Frame(1.0 / 30);
    // With no body on the object or above it, the collider is static and has no attached body.
    EXPECT_EQ(col.attachedRigidbody(), nullptr);
    part.SetParent(&a, true);
    rt.Frame(1.0 / 30);
    EXPECT_EQ(col.attachedRigidbody(), &Body(a));
    // The true keeps the world position: at (0, 2) under B at (5, 0) the part gets local (-5, 2).
    // B's move to x = -5 then puts it at (-10, 2), where the query looks. Both changes fall before
    // the same frame.
    part.SetParent(&b, true);
    b.transform().SetPosition({-5, 0, 0});
    rt.Frame(1.0 / 30);
    EXPECT_EQ(col.attachedRigidbody(), &Body(b));
    auto hits = world().OverlapBox({-10, 2}, {0.2f, 0.2f}, 0);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0], &col);
}

TEST_F(BodySync, ASimulatedOffBodyStaysWhereItIs) {
    GameObject& o = Box("Box", {0, 5}, {1, 1});
    Body(o).SetSimulated(false);
    Run(1);
    EXPECT_EQ(o.transform().position().y, 5);
    Body(o).SetSimulated(true);
    Run(0.5);
    EXPECT_LT(o.transform().position().y, 5);
}

TEST_F(BodySync, MassComesFromTheBodyNotTheColliderSize) {
    GameObject& small = Box("Small", {0, 10}, {0.5f, 0.5f});
    GameObject& big = Box("Big", {5, 10}, {2, 2});
    Body(small).SetGravityScale(0);
    Body(big).SetGravityScale(0);
    Body(small).SetMass(2);
    Body(big).SetMass(2);
    rt.Frame(1.0 / 30);
    // An impulse of 4 on a mass of 2 gives 2 units/s, though one box has sixteen times the area of
    // the other. The velocity is read with no frame in between, so the impulse acts at once.
    Body(small).AddForce({4, 0}, ForceMode2D::Impulse);
    Body(big).AddForceAtPosition({4, 0}, {5, 10}, ForceMode2D::Impulse);
    EXPECT_NEAR(Body(small).velocity().x, 2, 1e-4f);
    EXPECT_NEAR(Body(big).velocity().x, 2, 1e-4f);
    // Off the centre the impulse also turns the body.
    Body(big).AddForceAtPosition({0, 4}, {6, 10}, ForceMode2D::Impulse);
    // The point is one unit right of the centre and the push is upwards, which turns the body
    // counter-clockwise, the positive direction.
    EXPECT_GT(Body(big).angularVelocity(), 0);
}

}  // namespace
