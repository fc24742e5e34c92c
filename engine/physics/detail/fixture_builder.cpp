#include "engine/physics/detail/fixture_builder.h"

#include <algorithm>
#include <cmath>

namespace engine::physics_detail {

void FixtureBuilder::Add(const b2Shape& shape) {
    b2FixtureDef def;
    def.shape = &shape;
    def.friction = std::max(0.0f, settings_.friction);
    def.restitution = std::max(0.0f, settings_.bounciness);
    def.density = 1;  // the body's mass is set apart; density only spreads it
    def.isSensor = settings_.isTrigger;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&record_);
    record_.fixtures.push_back(body_.CreateFixture(&def));
}

void FixtureBuilder::AddCircle(Vec2 centre, float radius) {
    const float sx = std::sqrt(frame_.a * frame_.a + frame_.b * frame_.b);
    const float sy = std::sqrt(frame_.c * frame_.c + frame_.d * frame_.d);
    const float r = radius * std::max(sx, sy);
    if (!(r > b2_linearSlop * 0.1f))
        return;
    b2CircleShape shape;
    shape.m_p = ToB2(frame_.Apply(centre));
    shape.m_radius = r;
    Add(shape);
}

void FixtureBuilder::AddConvex(std::span<const Vec2> points, float radius) {
    if (points.size() < 3 || points.size() > b2_maxPolygonVertices)
        return;
    // Box2D welds points closer than half a slop and rejects slivers; check first, so a
    // degenerate piece (a zero scale, a spike of a baked outline) is left out, not replaced.
    b2Vec2 v[b2_maxPolygonVertices];
    int n = 0;
    const float weld = 0.5f * b2_linearSlop;
    for (Vec2 p : points) {
        const b2Vec2 q = ToB2(frame_.Apply(p));
        bool unique = true;
        for (int i = 0; i < n && unique; ++i)
            unique = b2DistanceSquared(q, v[i]) > weld * weld;
        if (unique)
            v[n++] = q;
    }
    if (n < 3)
        return;
    float area2 = 0;
    for (int i = 0; i < n; ++i)
        area2 += b2Cross(v[i], v[(i + 1) % n]);
    if (!(std::fabs(area2) > 2e-5f))
        return;
    b2PolygonShape shape;
    shape.Set(v, n);
    if (shape.m_count < 3)
        return;
    if (radius > 0)
        shape.m_radius = radius;
    Add(shape);
}

void FixtureBuilder::AddSegment(Vec2 a, Vec2 b, float radius) {
    const b2Vec2 p = ToB2(frame_.Apply(a)), q = ToB2(frame_.Apply(b));
    if (!(b2DistanceSquared(p, q) > b2_linearSlop * b2_linearSlop))
        return;
    b2EdgeShape shape;
    shape.SetTwoSided(p, q);
    shape.m_radius = std::max(0.0f, radius);
    Add(shape);
}

}  // namespace engine::physics_detail
