#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/detail/world_impl.h"

namespace engine {

namespace {

// The body of a side while it is still in the world, else null. A body that left the world
// may already be freed (an immediate scene unload), and its object with it.
Rigidbody2D* BodyOf(const ContactSide& side) {
    return side.body ? side.body->component : nullptr;
}

GameObject& BodyObjectOf(const ContactSide& side, Collider2D& collider) {
    return BodyOf(side) ? *side.bodyObject : collider.gameObject();
}

// The components of the collider's object, then those of its body's object when that is
// another object, each while it is alive and active. Both objects are those of the gathered
// contact. A hook may free either collider outright (an immediate scene unload): the records
// notice, and delivery stops.
template <class F>
void SendToSide(const ContactSide& side, const ContactSide& other, F&& call) {
    auto present = [&] { return side.collider->component && other.collider->component; };
    auto sendTo = [&](GameObject& o) {
        for (size_t i = 0; present() && i < o.componentCount(); ++i) {
            Component& c = o.componentAt(i);
            if (c.alive() && c.isActiveAndEnabled())
                call(c);
        }
    };
    if (!present())
        return;
    GameObject& own = side.collider->component->gameObject();
    sendTo(own);
    if (present() && BodyOf(side) && side.bodyObject != &own)
        sendTo(*side.bodyObject);
}

void DeliverSide(const ContactEvent& e, const ContactSide& self, const ContactSide& other,
                 bool selfIsA) {
    Collider2D& mine = *self.collider->component;
    Collider2D& theirs = *other.collider->component;
    if (!mine.alive())
        return;
    if (e.trigger) {
        SendToSide(self, other, [&](Component& c) {
            e.begin ? c.OnTriggerEnter2D(theirs) : c.OnTriggerExit2D(theirs);
        });
        return;
    }
    Collision2D col;
    col.collider = &mine;
    col.otherCollider = &theirs;
    col.mass = self.mass;
    col.otherMass = other.mass;
    col.otherColliderObject = &theirs.gameObject();
    col.relativeVelocity = selfIsA ? e.relativeVelocity : -e.relativeVelocity;
    col.contactCount = e.pointCount;
    // Box2D's normal points from A to B; each side sees it pointing towards itself.
    const Vec2 n = selfIsA ? -e.normal : e.normal;
    for (int i = 0; i < e.pointCount; ++i)
        col.contacts[static_cast<size_t>(i)] = {e.points[i], n, e.separations[i]};
    SendToSide(self, other, [&](Component& c) {
        // Bodies as gathered, unless an earlier hook took one out of the world.
        col.rigidbody = BodyOf(self);
        col.otherRigidbody = BodyOf(other);
        col.otherBodyGameObject = &BodyObjectOf(other, theirs);
        e.begin ? c.OnCollisionEnter2D(col) : c.OnCollisionExit2D(col);
    });
}

}  // namespace

void PhysicsWorld::Impl::Deliver() {
    if (delivering)
        return;
    delivering = true;
    // A hook that throws leaves the rest of its batch undelivered, not the world stuck.
    struct Done {
        Impl& w;
        ~Done() {
            w.delivering = false;
            w.batch.clear();
        }
    } done{*this};
    std::vector<ContactEvent>& queue = recorder.events();
    while (!queue.empty()) {
        batch.swap(queue);
        for (const ContactEvent& e : batch) {
            if (!e.a.collider->component || !e.b.collider->component)
                continue;
            DeliverSide(e, e.a, e.b, true);
            if (e.a.collider->component && e.b.collider->component)
                DeliverSide(e, e.b, e.a, false);
        }
        batch.clear();
    }
    delivering = false;
    CollectGarbage();
}

}  // namespace engine
