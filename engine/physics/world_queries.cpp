/*
 * Answers overlap and ray questions about the colliders in the physics world. Each query calls
 * Flush before it asks Box2D. Overlap queries gather fixtures by bounding box, test each one
 * exactly, then turn the hits into a sorted list of colliders. They share the scratch lists in
 * Impl, so one must finish before another starts.
 */
#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/physics/collider2d.h"
#include "engine/physics/detail/world_impl.h"

namespace engine {

using physics_detail::ColliderRecord;
using physics_detail::kRadPerDeg;
using physics_detail::RecordOf;
using physics_detail::ToB2;

namespace {

class FixtureCollector : public b2QueryCallback {
public:
    explicit FixtureCollector(std::vector<b2Fixture*>& out) : out_(out) {}
    bool ReportFixture(b2Fixture* fixture) override {
        out_.push_back(fixture);
        return true;
    }

private:
    std::vector<b2Fixture*>& out_;
};

// Filters out fixtures whose collider is gone, unregistered or no longer alive; the null checks
// must come first.
bool Counts(const ColliderRecord* rec) {
    return rec && rec->registered && rec->component && rec->component->alive();
}

class FirstStaticCollector : public b2RayCastCallback {
public:
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2&,
                        float fraction) override {
        if (!Counts(RecordOf(fixture)) || fixture->IsSensor() ||
            fixture->GetBody()->GetType() != b2_staticBody)
            return -1;  // passed through
        // Box2D reports hits in no fixed order. Returning the fraction shortens the ray, so the
        // last hit stored is the nearest.
        hit = point;
        return fraction;  // nearer hits only from here on
    }
    std::optional<b2Vec2> hit;
};

// Colliders in the order they were first enabled, each once.
void Finish(std::vector<ColliderRecord*>& recs, std::vector<Collider2D*>& out) {
    // Sorting puts repeats side by side, which std::unique needs. A collider with three convex
    // pieces under the box arrives three times and leaves once.
    std::sort(recs.begin(), recs.end(), [](const ColliderRecord* x, const ColliderRecord* y) {
        return x->serial < y->serial;
    });
    recs.erase(std::unique(recs.begin(), recs.end()), recs.end());
    for (ColliderRecord* r : recs)
        out.push_back(r->component);
}

}  // namespace

std::vector<Collider2D*> PhysicsWorld::OverlapBox(Vec2 centre, Vec2 size, float angleDegrees) {
    std::vector<Collider2D*> out;
    OverlapBox(centre, size, angleDegrees, out);
    return out;
}

void PhysicsWorld::OverlapBox(Vec2 centre, Vec2 size, float angleDegrees,
                              std::vector<Collider2D*>& out) {
    out.clear();
    // A negative size counts as positive: (-4, 2) gives half extents 2 and 1.
    const float hx = std::fabs(size.x) * 0.5f, hy = std::fabs(size.y) * 0.5f;
    // Written as a negation so that NaN is refused along with zero.
    if (!(hx > 0) || !(hy > 0))
        return;
    Flush();
    Impl& w = *impl_;
    b2PolygonShape box;
    box.SetAsBox(hx, hy, ToB2(centre), angleDegrees * kRadPerDeg);
    // Must precede ComputeAABB, which widens the bounds by the radius.
    box.m_radius = 0;  // exact edges, no skin
    b2Transform identity;
    identity.SetIdentity();
    b2AABB aabb;
    box.ComputeAABB(&aabb, identity, 0);

    w.queryFixtures.clear();
    w.queryRecords.clear();
    FixtureCollector collect(w.queryFixtures);
    w.world.QueryAABB(&collect, aabb);
    for (b2Fixture* f : w.queryFixtures) {
        ColliderRecord* rec = RecordOf(f);
        if (!Counts(rec))
            continue;
        const b2Shape* shape = f->GetShape();
        bool hit = false;
        // A chain shape has one child per edge; the first one that overlaps settles it.
        for (int32 child = 0; child < shape->GetChildCount() && !hit; ++child)
            hit = b2TestOverlap(&box, 0, shape, child, identity, f->GetBody()->GetTransform());
        if (hit)
            w.queryRecords.push_back(rec);
    }
    Finish(w.queryRecords, out);
}

std::optional<Vec2> PhysicsWorld::FirstStaticHit(Vec2 from, Vec2 to) {
    // Box2D's ray cast needs a ray of non-zero length.
    if (from.x == to.x && from.y == to.y)
        return std::nullopt;
    Flush();
    FirstStaticCollector collect;
    impl_->world.RayCast(&collect, ToB2(from), ToB2(to));
    if (!collect.hit)
        return std::nullopt;
    return physics_detail::FromB2(*collect.hit);
}

void PhysicsWorld::OverlapPoint(Vec2 point, std::vector<Collider2D*>& out) {
    out.clear();
    Flush();
    Impl& w = *impl_;
    const b2Vec2 p = ToB2(point);
    b2AABB aabb;
    // The small margin only finds candidates; TestPoint then decides on the exact point. Edge and
    // chain shapes contain no point, so they do not match.
    aabb.lowerBound = p - b2Vec2(1e-4f, 1e-4f);
    aabb.upperBound = p + b2Vec2(1e-4f, 1e-4f);
    w.queryFixtures.clear();
    w.queryRecords.clear();
    FixtureCollector collect(w.queryFixtures);
    w.world.QueryAABB(&collect, aabb);
    for (b2Fixture* f : w.queryFixtures)
        if (ColliderRecord* rec = RecordOf(f); Counts(rec) && f->TestPoint(p))
            w.queryRecords.push_back(rec);
    Finish(w.queryRecords, out);
}

}  // namespace engine
