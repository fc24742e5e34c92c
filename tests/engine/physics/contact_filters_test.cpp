// The quick answers in front of Box2D's time-of-impact and polygon contact queries must never
// hide an impact or a contact, and a world must step exactly as it does with the library
// answering every query.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/physics/detail/collide_filter.h"
#include "engine/physics/detail/impact_filter.h"

namespace {

using engine::physics_detail::LibraryCollidePolygons;
using engine::physics_detail::LibraryTimeOfImpact;
using engine::physics_detail::PolygonsProvablyApart;
using engine::physics_detail::ProvablyApart;
using engine::physics_detail::UseCollideFilter;
using engine::physics_detail::UseImpactFilter;

/// A random convex polygon of three to eight corners on an ellipse of about `size`, around a
/// point off its centre.
b2PolygonShape RandomPolygon(std::mt19937& rng, float size) {
    std::uniform_real_distribution<float> unit(0, 1);
    std::uniform_int_distribution<int> count(3, b2_maxPolygonVertices);
    const int n = count(rng);
    const float wide = size * (0.3f + unit(rng)), tall = size * (0.3f + unit(rng));
    const b2Vec2 off(size * (unit(rng) - 0.5f), size * (unit(rng) - 0.5f));
    b2Vec2 points[b2_maxPolygonVertices];
    for (int i = 0; i < n; ++i) {
        // Corners spread round the ellipse, each shifted within its own share of the turn.
        const float a = 2 * b2_pi * (i + 0.8f * unit(rng)) / n;
        points[i] = off + b2Vec2(wide * std::cos(a), tall * std::sin(a));
    }
    b2PolygonShape shape;
    shape.Set(points, n);
    return shape;
}

/// A sweep of a body with the shape's centroid, from `at` by `move` and `turn` over the step.
b2Sweep SweepOf(const b2Shape& shape, b2Vec2 at, float angle, b2Vec2 move, float turn) {
    b2MassData mass;
    shape.ComputeMass(&mass, 1);
    b2Sweep s;
    s.localCenter = mass.center;
    s.a0 = angle;
    s.a = angle + turn;
    s.c0 = at + b2Mul(b2Rot(angle), mass.center);
    s.c = s.c0 + move;
    s.alpha0 = 0;
    return s;
}

TEST(ImpactFilter, NeverHidesAnImpactTheLibraryFinds) {
    std::mt19937 rng(20261225);
    std::uniform_real_distribution<float> unit(-1, 1);
    std::uniform_real_distribution<float> size(0.05f, 6);
    int apart = 0, touching = 0;
    const int trials = 20000;
    for (int trial = 0; trial < trials; ++trial) {
        // A still polygon (the ground's pieces), a moving polygon, circle or edge near it, and
        // now and then two moving shapes.
        const b2PolygonShape still = RandomPolygon(rng, size(rng));
        b2PolygonShape polygon = RandomPolygon(rng, size(rng) * 0.3f);
        b2CircleShape circle;
        circle.m_radius = std::abs(unit(rng)) * 0.5f + 0.01f;
        circle.m_p = {unit(rng) * 0.2f, unit(rng) * 0.2f};
        b2EdgeShape edge;
        edge.SetTwoSided({unit(rng), unit(rng)}, {unit(rng), unit(rng)});
        const int kind = trial % 3;
        const b2Shape& moving = kind == 0   ? static_cast<const b2Shape&>(polygon)
                                : kind == 1 ? static_cast<const b2Shape&>(circle)
                                            : static_cast<const b2Shape&>(edge);
        const bool bothMove = trial % 7 == 0;
        const bool turns = trial % 2 == 0;

        b2TOIInput input;
        input.proxyA.Set(&still, 0);
        input.proxyB.Set(&moving, 0);
        const float stillAngle = unit(rng) * 3.2f;
        input.sweepA = SweepOf(still, {0, 0}, stillAngle,
                               bothMove ? b2Vec2(unit(rng), unit(rng)) : b2Vec2(0, 0),
                               bothMove ? unit(rng) : 0);
        // The moving shape starts somewhere near the still one, often within the broad
        // phase's margin of it, and moves up to a metre in the step.
        const float reach = std::sqrt(still.m_vertices[0].LengthSquared()) + 1.0f;
        input.sweepB = SweepOf(moving, {unit(rng) * reach, unit(rng) * reach}, unit(rng) * 3.2f,
                               {unit(rng), unit(rng)}, turns ? unit(rng) * 2 : 0);
        input.tMax = trial % 5 == 0 ? 0.5f + 0.5f * std::abs(unit(rng)) : 1.0f;

        b2TOIOutput library;
        LibraryTimeOfImpact(&library, &input);
        touching += library.state == b2TOIOutput::e_touching;
        if (!ProvablyApart(input))
            continue;
        ++apart;
        ASSERT_NE(library.state, b2TOIOutput::e_touching)
            << "trial " << trial << ": the library found an impact at t = " << library.t;
        b2TOIOutput filtered;
        b2TimeOfImpact(&filtered, &input);
        EXPECT_EQ(filtered.state, b2TOIOutput::e_separated);
        EXPECT_EQ(filtered.t, input.tMax);
    }
    // Both kinds of answer occur often enough for the check to mean something.
    EXPECT_GT(apart, trials / 5);
    EXPECT_GT(touching, trials / 20);
}

TEST(CollideFilter, NeverHidesAContactTheLibraryFinds) {
    std::mt19937 rng(20261226);
    std::uniform_real_distribution<float> unit(-1, 1);
    std::uniform_real_distribution<float> size(0.05f, 6);
    int apart = 0, touching = 0;
    const int pairs = 5000, posesPerPair = 4;
    for (int pair = 0; pair < pairs; ++pair) {
        // A ground piece and a smaller body, often with a skin radius, at a few poses each so
        // the face remembered from one pose is tried again at the next.
        b2PolygonShape a = RandomPolygon(rng, size(rng));
        b2PolygonShape b = RandomPolygon(rng, size(rng) * 0.3f);
        if (pair % 3 == 0)
            b.m_radius = 0.05f * std::abs(unit(rng));
        const float reach = std::sqrt(a.m_vertices[0].LengthSquared()) + 1.0f;
        b2Transform xfA({unit(rng) * 20, unit(rng) * 5}, b2Rot(unit(rng) * 3.2f));
        b2Vec2 offset(unit(rng) * reach, unit(rng) * reach);
        float angle = unit(rng) * 3.2f;
        for (int k = 0; k < posesPerPair; ++k) {
            const b2Transform xfB(xfA.p + offset, b2Rot(angle));
            b2Manifold library;
            LibraryCollidePolygons(&library, &a, xfA, &b, xfB);
            touching += library.pointCount > 0;
            if (PolygonsProvablyApart(a, xfA, b, xfB)) {
                ++apart;
                ASSERT_EQ(library.pointCount, 0)
                    << "pair " << pair << " pose " << k << ": the library found a contact";
                b2Manifold filtered;
                filtered.pointCount = 7;
                b2CollidePolygons(&filtered, &a, xfA, &b, xfB);
                EXPECT_EQ(filtered.pointCount, 0);
            }
            // Small moves, as between steps, and now and then a jump onto the other shape.
            offset += b2Vec2(unit(rng) * 0.2f, unit(rng) * 0.2f);
            angle += unit(rng) * 0.3f;
            if (k == 1 && pair % 4 == 0)
                offset = b2Vec2(unit(rng) * 0.3f, unit(rng) * 0.3f);
        }
    }
    EXPECT_GT(apart, pairs * posesPerPair / 5);
    EXPECT_GT(touching, pairs * posesPerPair / 10);
}

/// Every body's pose after every step of a world with a ground of many convex pieces, boxes
/// and balls falling and sliding on it, a fast bullet and a kinematic pusher.
std::vector<float> PlayWorld() {
    b2World world({0, -9.81f});
    b2BodyDef groundDef;
    b2Body* ground = world.CreateBody(&groundDef);
    for (int i = 0; i < 12; ++i) {
        const float x = -12.0f + 2.0f * i;
        const float left = std::sin(i * 0.7f), right = std::sin((i + 1) * 0.7f);
        const b2Vec2 piece[4] = {{x, -4}, {x + 2, -4}, {x + 2, right}, {x, left}};
        b2PolygonShape shape;
        shape.Set(piece, 4);
        ground->CreateFixture(&shape, 0);
    }
    std::vector<b2Body*> bodies;
    for (int i = 0; i < 12; ++i) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position = {-10.0f + 1.8f * i, 3.0f + (i % 3)};
        def.angle = 0.3f * i;
        def.linearVelocity = {i % 2 ? 2.0f : -1.5f, 0};
        b2Body* body = world.CreateBody(&def);
        if (i % 3 == 1) {
            b2CircleShape ball;
            ball.m_radius = 0.4f;
            body->CreateFixture(&ball, 1);
        } else {
            b2PolygonShape box;
            box.SetAsBox(0.5f, 0.3f + 0.05f * i);
            body->CreateFixture(&box, 1)->SetFriction(0.4f);
        }
        bodies.push_back(body);
    }
    b2BodyDef bulletDef;
    bulletDef.type = b2_dynamicBody;
    bulletDef.bullet = true;
    bulletDef.position = {-11, 6};
    bulletDef.linearVelocity = {60, -8};
    b2Body* bullet = world.CreateBody(&bulletDef);
    b2PolygonShape blade;
    blade.SetAsBox(0.4f, 0.05f);
    bullet->CreateFixture(&blade, 2);
    bodies.push_back(bullet);
    b2BodyDef pusherDef;
    pusherDef.type = b2_kinematicBody;
    pusherDef.position = {12, 2};
    pusherDef.linearVelocity = {-3, 0};
    b2Body* pusher = world.CreateBody(&pusherDef);
    b2PolygonShape wall;
    wall.SetAsBox(0.2f, 2);
    pusher->CreateFixture(&wall, 1);
    bodies.push_back(pusher);

    std::vector<float> poses;
    for (int step = 0; step < 240; ++step) {
        world.Step(1.0f / 30, 8, 3);
        for (b2Body* b : bodies) {
            poses.push_back(b->GetPosition().x);
            poses.push_back(b->GetPosition().y);
            poses.push_back(b->GetAngle());
        }
    }
    return poses;
}

TEST(ContactFilters, AWorldStepsExactlyAsWithTheLibraryAlone) {
    UseImpactFilter(false);
    UseCollideFilter(false);
    const std::vector<float> library = PlayWorld();
    UseImpactFilter(true);
    UseCollideFilter(true);
    const std::vector<float> filtered = PlayWorld();
    ASSERT_EQ(filtered.size(), library.size());
    for (size_t i = 0; i < library.size(); ++i)
        ASSERT_EQ(filtered[i], library[i]) << "pose value " << i << " (step " << i / 42 << ")";
}

}  // namespace
