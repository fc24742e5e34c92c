/*
 * Turns Box2D's contact callbacks into one begin and one end event per pair of colliders, however
 * many fixtures of theirs touch. pairs_ is kept sorted by key and counts the touching fixture
 * contacts, while events_ collects the results in callback order. The same listener sets surface
 * speeds before solving and clears pointers to joints and fixtures that Box2D destroys along with
 * a body.
 */
#include "engine/physics/detail/contact_recorder.h"

#include <algorithm>

#include "engine/physics/rigidbody2d.h"

namespace engine {

using physics_detail::BodyRecord;
using physics_detail::BodyRecordOf;
using physics_detail::ColliderRecord;
using physics_detail::FromB2;
using physics_detail::JointRecord;
using physics_detail::RecordOf;

namespace {

uint64_t PairKey(const ColliderRecord& a, const ColliderRecord& b) {
    // Sorting the serials makes the key independent of fixture order: 7 with 3 and 3 with 7 both
    // give 3 in the high half and 7 in the low.
    const uint64_t lo = std::min(a.serial, b.serial), hi = std::max(a.serial, b.serial);
    return (lo << 32) | (hi & 0xffffffffu);
}

ContactSide SideOf(b2Fixture* f) {
    ContactSide side;
    side.collider = RecordOf(f);
    BodyRecord* body = BodyRecordOf(f->GetBody());
    // Without a body component the side keeps its default body, object and mass.
    if (body && body->component) {
        side.body = body;
        side.bodyObject = &body->component->gameObject();
        side.mass = body->component->mass();
    }
    return side;
}

ContactEvent MakeEvent(b2Contact* c, bool begin) {
    b2Fixture* fa = c->GetFixtureA();
    b2Fixture* fb = c->GetFixtureB();
    ContactEvent e;
    e.begin = begin;
    e.trigger = fa->IsSensor() || fb->IsSensor();
    e.a = SideOf(fa);
    e.b = SideOf(fb);
    e.relativeVelocity =
        FromB2(fa->GetBody()->GetLinearVelocity() - fb->GetBody()->GetLinearVelocity());
    // Sensor contacts have no manifold points in Box2D, and ends carry none by design, so only
    // solid begins read them.
    if (begin && !e.trigger) {
        b2WorldManifold wm;
        c->GetWorldManifold(&wm);
        e.normal = FromB2(wm.normal);
        e.pointCount = std::min(c->GetManifold()->pointCount, 2);
        for (int i = 0; i < e.pointCount; ++i) {
            e.points[i] = FromB2(wm.points[i]);
            e.separations[i] = wm.separations[i];
        }
    }
    return e;
}

}  // namespace

ContactRecorder::ContactRecorder() {
    pairs_.reserve(256);
    events_.reserve(256);
}

std::vector<ContactRecorder::Pair>::iterator ContactRecorder::Find(uint64_t key) {
    // Gives the match or the place to insert, so callers must compare the key; inserting there
    // keeps the order.
    return std::lower_bound(pairs_.begin(), pairs_.end(), key,
                            [](const Pair& p, uint64_t k) { return p.key < k; });
}

void ContactRecorder::BeginContact(b2Contact* contact) {
    const uint64_t key =
        PairKey(*RecordOf(contact->GetFixtureA()), *RecordOf(contact->GetFixtureB()));
    auto it = Find(key);
    if (it != pairs_.end() && it->key == key) {
        // If two pieces of one collider land on the same ground, the count goes 1, 2, 1, 0, and
        // only the first begin and the last end make events.
        ++it->touching;
        return;
    }
    pairs_.insert(it, Pair{key, 1});
    events_.push_back(MakeEvent(contact, true));
}

void ContactRecorder::EndContact(b2Contact* contact) {
    const uint64_t key =
        PairKey(*RecordOf(contact->GetFixtureA()), *RecordOf(contact->GetFixtureB()));
    auto it = Find(key);
    // An end without a recorded begin is ignored.
    if (it == pairs_.end() || it->key != key)
        return;
    if (--it->touching > 0)
        return;
    pairs_.erase(it);
    events_.push_back(MakeEvent(contact, false));
}

void ContactRecorder::PreSolve(b2Contact* contact, const b2Manifold*) {
    // Both surfaces add up, and the sum is set again at each call, so a changed speed takes hold.
    const float speed = RecordOf(contact->GetFixtureA())->surfaceSpeed +
                        RecordOf(contact->GetFixtureB())->surfaceSpeed;
    contact->SetTangentSpeed(speed);
}

void ContactRecorder::SayGoodbye(b2Joint* joint) {
    auto* rec = reinterpret_cast<JointRecord*>(joint->GetUserData().pointer);
    if (rec) {
        // Box2D frees the joint after this call, so the record must let go of it now.
        rec->joint = nullptr;
        rec->dirty = true;
    }
}

void ContactRecorder::SayGoodbye(b2Fixture* fixture) {
    if (ColliderRecord* rec = RecordOf(fixture))
        std::erase(rec->fixtures, fixture);
}

}  // namespace engine
